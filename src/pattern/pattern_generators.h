// The three background patterns: an 80-column strip generated from the clock-seeded random
// source and repeated across the whole 640 x 480 screen with XOR copies.
#pragma once

#include <cstdint>

#include "device/device.h"
#include "palette/palette_table.h"

namespace dotveil {

inline constexpr int kPatternStripWidthPx = 80;

enum PatternKindValue : std::int16_t { kDots = 1, kCircles = 2, kSquares = 3 };

// Switches to the 640 x 480 screen and generates the pattern of the given kind (1, 2 or 3).
void BuildPattern(Device& device, PaletteTable& table, int pattern_kind);
// Each generates its pattern on the 640 x 480 screen; on any other it stops with error 5.
void GenerateDotPattern(Device& device, PaletteTable& table);
void GenerateCirclePattern(Device& device, PaletteTable& table);
void GenerateSquarePattern(Device& device, PaletteTable& table);

}  // namespace dotveil
