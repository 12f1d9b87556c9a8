// dotveil-samplegen OUTPUT_FOLDER: writes the sample depth pictures as PCX files there, and the
// sample 3-D model as a binary STL.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "common/command_line.h"
#include "pcx_encoder.h"
#include "sample_model.h"
#include "sample_pictures.h"

int main(int argc, char** argv) {
  const dotveil::tools::ToolArguments arguments = dotveil::tools::ReadToolArguments(
      argc, argv,
      {"dotveil-samplegen", "OUTPUT_FOLDER",
       "Writes the sample depth pictures that go with Dotveil, as PCX files, and the sample\n"
       "3-D model, as a binary STL, into OUTPUT_FOLDER\n"
       "(made if missing; files of the same names are replaced).\n"},
      std::cout, std::cerr);
  if (arguments.exit_status) return *arguments.exit_status;
  const std::filesystem::path folder = arguments.operands.front();
  std::error_code error;
  // With an error code the call reports failure without throwing. A folder that already exists is
  // not an error, so the tool can be run again on the same one.
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::cerr << "dotveil-samplegen: cannot make " << folder << ": " << error.message() << "\n";
    return 1;
  }
  // Writes one file whole, replacing its old contents, and returns whether that worked; a failed
  // open shows up in the same final test, since the stream stays failed.
  const auto write = [&](const std::filesystem::path& path,
                         const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the stream is tested only afterwards; a full disk may
    // not show before then.
    out.close();
    if (!out) std::cerr << "dotveil-samplegen: cannot write " << path << "\n";
    return static_cast<bool>(out);
  };
  // Stops at the first file that fails; those written before it stay in the folder.
  for (const auto& sample : dotveil::samplegen::SamplePictures())
    if (!write(folder / sample.file_name, dotveil::samplegen::EncodePcx(sample.picture))) return 1;
  if (!write(folder / dotveil::samplegen::kSampleModelName, dotveil::samplegen::SampleModelStl()))
    return 1;
  return 0;
}
