// The three patterns of the linked drawing, drawn at the picture's own size from a seed: dots
// (every pixel a colour), circles (rings of radius 5) and squares (9 x 9 pixels), as dense as
// the program's own patterns. Colours are the pattern's colour numbers 1 to 15 (0 between
// elements): a base of 1 to 6 spread towards the higher numbers the further down the pixel lies,
// so the palette schemes colour them as they colour the program's patterns.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace dotveil {

inline constexpr int kPatternColours = 16;

// The pattern of the free pixels, the one name of it in the batch renderer and the linked
// drawing; the classic drawing numbers the same three 1 to 3.
enum class PatternKind { Dots, Circles, Squares };

// width_px x height_px colour numbers, row by row; the same seed gives the same pattern.
std::vector<std::uint8_t> DrawDotPattern(PatternKind kind, int width_px, int height_px,
                                         std::uint64_t seed);

// Row y of the dots pattern of a picture height_px high, on its own: each row draws from its own
// random stream, so rows can be drawn in any order, on any thread, and come out the same.
void DrawDotRow(std::uint64_t seed, int y, int height_px, std::span<std::uint8_t> row);
// Only the given columns of that row, each the colour DrawDotRow gives it; the rest of the row is
// left as it is.
void DrawDotPixels(std::uint64_t seed, int y, int height_px, std::span<const int> columns,
                   std::span<std::uint8_t> row);

}  // namespace dotveil
