// A depth picture of 320 x 200 depth levels, as an import reads it off the screen, and the two
// depth planes it becomes: plane 1 holds picture rows 0..99, plane 2 rows 101..199 in its rows
// 0..98 and a copy of row 99 in its row 99; row 100 of the picture is kept in neither.
#pragma once

#include <cstdint>
#include <vector>

#include "depth/data_set_files.h"

namespace dotveil {

class DepthPicture {
 public:
  DepthPicture()
      : values_(static_cast<std::size_t>(kPlaneColumns) * static_cast<std::size_t>(kPictureRows),
                0) {}
  std::int16_t& at(int x, int y) { return values_[Index(x, y)]; }
  std::int16_t at(int x, int y) const { return values_[Index(x, y)]; }

 private:
  static std::size_t Index(int x, int y) {
    return static_cast<std::size_t>(y) * kPlaneColumns + static_cast<std::size_t>(x);
  }
  std::vector<std::int16_t> values_;
};

struct DepthPlanes {
  DepthPlane plane1;
  DepthPlane plane2;
};

DepthPlanes PlanesOfPicture(const DepthPicture& picture);

}  // namespace dotveil
