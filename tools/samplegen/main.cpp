// dotveil-samplegen OUTPUT_FOLDER: writes the sample depth pictures as PCX files there.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "pcx_encoder.h"
#include "sample_pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: dotveil-samplegen OUTPUT_FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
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
