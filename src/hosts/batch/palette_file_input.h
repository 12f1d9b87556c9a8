// A palette file given to dotveil-render, taken as the viewer's "L" key takes one: its first 96
// data bytes replace the palette table's, a shorter file leaving the later bytes as they were,
// and attributes 0 to 15 are then set from the table.
#pragma once

#include <filesystem>
#include <string_view>

#include "device/device.h"
#include "palette/palette_table.h"

namespace dotveil {

// The file is named without a folder, in the device's folder. DeviceError as the load raises
// it: 53 for a missing file, 54 for one that is not a memory image, 5 for a level above 63.
void ApplyPaletteFile(Device& device, PaletteTable& table, std::string_view name);

// Loads the file once, over the palette the pattern leaves, and throws InputError with the
// reason when it cannot be used; so a bad palette file is found before anything is drawn.
void CheckPaletteFile(const std::filesystem::path& path);

}  // namespace dotveil
