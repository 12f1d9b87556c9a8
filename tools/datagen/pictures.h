// The pictures that go with the program, each drawn on its own screen with the program's device
// layer, captured as a block image and saved as a memory-image file in the device's folder.
#pragma once

#include "device/device.h"
#include "palette/palette_table.h"

namespace dotveil::datagen {

void MakeBannerFile(Device& device);                         // "dotveil.dat"
void MakeTitleFile(Device& device);                          // "vis.dat"
void MakePatternFiles(Device& device, PaletteTable& table);  // the three preview files

// Bytes of a block image of w x h pixels: the two size words and the pixel rows.
std::size_t BlockImageBytes(int width_px, int height_px, bool sixteen_colours);

}  // namespace dotveil::datagen
