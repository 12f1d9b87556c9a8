// A picture in true colour, row by row: a texture tile, or a stereogram drawn in true colour.
#pragma once

#include <cstddef>
#include <vector>

#include "sirds/linked_drawing.h"

namespace dotveil {

struct RgbPicture {
  int width_px = 0;
  int height_px = 0;
  std::vector<Rgb8> pixels;  // row by row

  const Rgb8& at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_px) +
                  static_cast<std::size_t>(x)];
  }
};

}  // namespace dotveil
