/*
 * Tries a palette file on a device of its own, set up only for this check, and turns the device's
 * errors into InputError.
 */
#include "hosts/batch/palette_file_input.h"

#include "hosts/batch/batch_host.h"
#include "hosts/batch/input_error.h"
#include "palette/palette_files.h"
#include "palette/palette_schemes.h"

namespace dotveil {

void CheckPaletteFile(const std::filesystem::path& path) {
  // Gives missing files, folders and pipes their own wording before the device is involved.
  CheckReadableFile(path);
  BatchHost host;
  // The device starts in the file's folder, so the load below passes the bare file name.
  Device device(host, FolderOf(path));
  device.SetScreenMode(ScreenMode::Graphics640x480);
  PaletteTable table;
  ApplyStandardPalette(device, table);
  try {
    LoadPaletteTable(device, table, path.filename().string());
  } catch (const DeviceError& failure) {
    if (failure.number() == error_number::kIllegalCall)
      throw InputError("a palette level lies outside 0 to 63 (error 5)");
    throw InputError(DescribeFileError("the palette file", failure.number()));
  }
}

}  // namespace dotveil
