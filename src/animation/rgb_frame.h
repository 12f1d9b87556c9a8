// One frame of an animation in true colour, row by row, as the linked drawing colours it.
#pragma once

#include <cstdint>

#include "sirds/linked_drawing.h"
#include "sirds/pixel_grid.h"

namespace dotveil {

using RgbFrame = PixelGrid<Rgb8>;

// The frame's pixels as bytes red, green, blue, row after row without padding.
static_assert(sizeof(Rgb8) == 3, "an Rgb8 is three bytes, so that a frame is packed RGB");

// A colour as one number, for tables keyed by colour and for sorting colours: 0xRRGGBB, or the
// colour index itself.
inline std::uint32_t ColourKey(Rgb8 colour) {
  return static_cast<std::uint32_t>(colour.red) << 16 |
         static_cast<std::uint32_t>(colour.green) << 8 | colour.blue;
}
inline std::uint32_t ColourKey(std::uint8_t index) { return index; }

}  // namespace dotveil
