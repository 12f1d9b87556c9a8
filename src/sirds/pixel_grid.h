// A picture-sized grid of values, row by row: the colours of a stereogram, the separations
// decoded from it.
#pragma once

#include <cstddef>
#include <vector>

namespace dotveil {

template <typename Value>
struct PixelGrid {
  int width_px = 0;
  int height_px = 0;
  std::vector<Value> values;  // row by row

  PixelGrid() = default;
  PixelGrid(int width, int height, Value fill = Value{})
      : width_px(width),
        height_px(height),
        values(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_px) +
           static_cast<std::size_t>(x);
  }
  const Value& at(int x, int y) const { return values[Index(x, y)]; }
  Value& at(int x, int y) { return values[Index(x, y)]; }
  // True when the values fill the size exactly.
  bool Whole() const {
    return width_px >= 0 && height_px >= 0 &&
           values.size() ==
               static_cast<std::size_t>(width_px) * static_cast<std::size_t>(height_px);
  }
};

}  // namespace dotveil
