// The viewer's palette rotation: every step moves each colour one attribute down until a key is
// pressed.
#pragma once

#include <chrono>

#include "device/device.h"
#include "palette/palette_table.h"

namespace dotveil {

// The pause between two rotation steps, on the host's own timer.
inline constexpr std::chrono::milliseconds kRotationStepPause{50};

// Rotates until a key is pressed; that key is consumed. At least one step is made.
void RotatePalette(Device& device, PaletteTable& table);

}  // namespace dotveil
