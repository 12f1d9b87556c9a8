// A depth map at full precision: one depth per pixel (a 16-bit level kept exactly), 0 on the far plane and 1 on the near plane,
// row by row.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "sirds/pixel_grid.h"

namespace dotveil {

class DepthField {
 public:
  DepthField() = default;
  DepthField(int width_px, int height_px) : grid_(width_px, height_px, 0.0) {}

  int width_px() const { return grid_.width_px; }
  int height_px() const { return grid_.height_px; }
  double& at(int x, int y) { return grid_.at(x, y); }
  double at(int x, int y) const { return grid_.at(x, y); }
  std::span<double> row(int y) {
    return std::span<double>(grid_.values)
        .subspan(grid_.Index(0, y), static_cast<std::size_t>(grid_.width_px));
  }
  std::span<const double> row(int y) const {
    return std::span<const double>(grid_.values)
        .subspan(grid_.Index(0, y), static_cast<std::size_t>(grid_.width_px));
  }

 private:
  PixelGrid<double> grid_;
};

// The field at another size by bilinear interpolation between pixel centres: output pixel
// (x, y) samples the field at ((x + 0.5) w / W - 0.5, (y + 0.5) h / H - 0.5), clamped to its
// edges. The same size gives the field unchanged.
DepthField ScaleDepthField(const DepthField& field, int width_px, int height_px);

}  // namespace dotveil
