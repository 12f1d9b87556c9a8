// The keys offered while the stereogram is on screen: schemes 1 to 3, rotation, palette files.
#pragma once

#include "device/device.h"
#include "palette/palette_table.h"

namespace dotveil {

void RunViewer(Device& device, PaletteTable& table);

}  // namespace dotveil
