// Saving and loading the viewer's palette as a palette file under a typed name, asked for in a
// panel in the top-left corner that is put back before the file is touched.
#pragma once

#include <string>
#include <string_view>

#include "device/device.h"
#include "palette/palette_table.h"

namespace dotveil {

// ".PAL" is appended to a name of at least 4 characters that does not end in ".PAL" (any case).
std::string PaletteFileName(std::string_view typed_name);

void SavePaletteFile(Device& device, const PaletteTable& table);
// Loads the named palette file into the table and shows it on attributes 0 to 15: the table
// takes the data bytes the header announces, at most its own 96; a failed load leaves it as it was.
void LoadPaletteTable(Device& device, PaletteTable& table, std::string_view file_name);
void LoadPaletteFile(Device& device, PaletteTable& table);

}  // namespace dotveil
