// The three built-in palette schemes, the rotation, and the menu palette with its legend.
#pragma once

#include <chrono>

#include "device/device.h"
#include "palette/palette_table.h"

namespace dotveil {

enum class PaletteScheme { Standard = 1, Random = 2, Grey = 3 };

// The pause between two rotation steps, on the host's own timer.
inline constexpr std::chrono::milliseconds kRotationStepPause{50};

void ApplyStandardPalette(Device& device, PaletteTable& table);  // scheme 1
void ApplyRandomPalette(Device& device, PaletteTable& table);    // scheme 2
void ApplyGreyPalette(Device& device, PaletteTable& table);      // scheme 3
// Rotates until a key is pressed; that key is consumed. At least one step is made.
void RotatePalette(Device& device, PaletteTable& table);
// Sets the menu palette and prints "Light", the arrow and "Dark " at column 46.
void DrawPaletteLegend(Device& device);

}  // namespace dotveil
