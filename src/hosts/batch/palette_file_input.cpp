#include "hosts/batch/palette_file_input.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "hosts/batch/batch_host.h"
#include "hosts/batch/input_error.h"
#include "palette/palette_schemes.h"

namespace dotveil {

namespace {

// The most data bytes a memory-image header can announce.
constexpr std::size_t kLargestMemoryImage = 65535;

}  // namespace

void ApplyPaletteFile(Device& device, PaletteTable& table, std::string_view name) {
  // Read into a store that holds any memory image, seeded with the table, so a longer file
  // cannot overrun the table and a shorter one leaves its later bytes as they were.
  const std::span<std::byte> table_bytes = AsBytes(table.words());
  std::vector<std::byte> image(kLargestMemoryImage);
  std::copy(table_bytes.begin(), table_bytes.end(), image.begin());
  device.LoadMemoryImage(name, image, 0);
  std::copy_n(image.begin(), table_bytes.size(), table_bytes.begin());
  for (int entry = 0; entry < kPaletteTableEntries; ++entry) ShowPaletteEntry(device, table, entry);
}

void CheckPaletteFile(const std::filesystem::path& path) {
  CheckReadableFile(path);
  BatchHost host;
  Device device(host, FolderOf(path));
  device.SetScreenMode(ScreenMode::Graphics640x480);
  PaletteTable table;
  ApplyStandardPalette(device, table);
  try {
    ApplyPaletteFile(device, table, path.filename().string());
  } catch (const DeviceError& failure) {
    if (failure.number() == error_number::kIllegalCall)
      throw InputError("a palette level lies outside 0 to 63 (error 5)");
    throw InputError(DescribeFileError("the palette file", failure.number()));
  }
}

}  // namespace dotveil
