#include "palette/palette_file_input.h"

#include <vector>

#include "device/device_error.h"
#include "device/file_io.h"
#include "device/file_system.h"
#include "files/input_error.h"

namespace dotveil {

namespace {

// The file's bytes as far as a memory image can reach, the name found in its folder as the
// program finds it (any case, no link out of the folder). DeviceError as the device raises it.
std::vector<std::byte> ReadMemoryImageBytes(const std::filesystem::path& path) {
  const FileSystem files(FolderOf(path));
  const file_io::UniqueFd fd = file_io::OpenForReading(
      files.folder(), files.Resolve(path.filename().string()), /*create=*/false);
  std::vector<std::byte> bytes(memory_image::kHeaderBytes + memory_image::kMaxDataBytes);
  bytes.resize(file_io::ReadAtOffset(fd.get(), bytes, 0));
  return bytes;
}

}  // namespace

PatternColours ReadPaletteFileColours(const std::filesystem::path& path) {
  CheckReadableFile(path);
  try {
    return PaletteFileColours(ReadMemoryImageBytes(path));
  } catch (const DeviceError& failure) {
    if (failure.number() == error_number::kIllegalCall)
      throw InputError("a palette level lies outside 0 to 63 (error 5)");
    throw InputError(DescribeFileError("the palette file", failure.number()));
  }
}

void CheckPaletteFile(const std::filesystem::path& path) { ReadPaletteFileColours(path); }

}  // namespace dotveil
