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

// The same scaling done as the field's rows come, top first, so that a field of any size is
// scaled without being held: each row is interpolated along its width once it comes, and only
// the last two rows so interpolated are kept. The result is ScaleDepthField's, value for value.
class RowScaledDepthField {
 public:
  RowScaledDepthField(int from_width_px, int from_height_px, int width_px, int height_px);

  // Row y of the field, of its width; rows come in order from the top.
  void TakeRow(int y, std::span<const double> row);
  // The scaled field, once every row has come.
  DepthField Scaled() &&;

 private:
  // Where an output pixel samples the field along one axis: the two neighbours and the weight
  // of the second.
  struct Sample {
    int first = 0;
    int second = 0;
    double weight = 0.0;
  };
  static std::vector<Sample> SamplesAlong(int from_size, int to_size);

  std::vector<Sample> columns_;
  std::vector<Sample> rows_;
  std::vector<double> previous_;  // the row above, interpolated along the width
  std::vector<double> current_;
  int next_output_row_ = 0;
  DepthField scaled_;
};

}  // namespace dotveil
