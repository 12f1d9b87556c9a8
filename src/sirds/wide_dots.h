// The default dots of the linked drawing: every pixel one of 256 colours, as many as an indexed
// PNG or a GIF holds exactly, each drawn as often in every part of the picture. The palette is
// spread evenly over each of red, green and blue (every level of the 64 used four times, the
// three channels shuffled apart by the seed), so the dots' contrast is that of uniform random
// channels and the same in every band of rows.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "device/screen_types.h"

namespace dotveil {

inline constexpr int kWideDotColours = 256;

// The 256 colours of the dots drawn from seed, all different.
std::vector<Rgb6> WideDotPalette(std::uint64_t seed);

// The colour numbers, 0 to 255, of the given columns of row y of the dots drawn from seed; the
// rest of the row is left as it is. Each pixel's number depends only on the seed, y and its
// column, so rows and pixels can be drawn in any order, on any thread.
void DrawWideDotPixels(std::uint64_t seed, int y, std::span<const int> columns,
                       std::span<std::uint8_t> row);
// Every pixel of that row.
void DrawWideDotRow(std::uint64_t seed, int y, std::span<std::uint8_t> row);

}  // namespace dotveil
