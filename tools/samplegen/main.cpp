// dotveil-samplegen OUTPUT_FOLDER: writes the sample depth pictures as PCX files there.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "common/command_line.h"
#include "pcx_encoder.h"
#include "sample_pictures.h"

int main(int argc, char** argv) {
  const dotveil::tools::ToolArguments arguments = dotveil::tools::ReadToolArguments(
      argc, argv,
      {"dotveil-samplegen", "OUTPUT_FOLDER",
       "Writes the sample depth pictures that go with Dotveil, as PCX files, into OUTPUT_FOLDER\n"
       "(made if missing; files of the same names are replaced).\n"},
      std::cout, std::cerr);
  if (arguments.exit_status) return *arguments.exit_status;
  const std::filesystem::path folder = arguments.operands.front();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::cerr << "dotveil-samplegen: cannot make " << folder << ": " << error.message() << "\n";
    return 1;
  }
  for (const auto& sample : dotveil::samplegen::SamplePictures()) {
    const std::vector<std::uint8_t> bytes = dotveil::samplegen::EncodePcx(sample.picture);
    const std::filesystem::path path = folder / sample.file_name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::cerr << "dotveil-samplegen: cannot write " << path << "\n";
      return 1;
    }
  }
  return 0;
}
