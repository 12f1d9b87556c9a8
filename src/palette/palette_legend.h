// The menu palette and the legend printed beside the pattern preview.
#pragma once

#include "device/device.h"

namespace dotveil {

// Sets the menu palette and prints "Light", the arrow and "Dark " at column 46.
void DrawPaletteLegend(Device& device);

}  // namespace dotveil
