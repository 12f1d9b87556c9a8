// A depth map at full precision: one depth per pixel (a 16-bit level kept exactly), 0 on the far plane and 1 on the near plane,
// row by row.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace dotveil {

class DepthField {
 public:
  DepthField() = default;
  DepthField(int width_px, int height_px)
      : width_px_(width_px),
        height_px_(height_px),
        depths_(static_cast<std::size_t>(width_px) * static_cast<std::size_t>(height_px), 0.0) {}

  int width_px() const { return width_px_; }
  int height_px() const { return height_px_; }
  double& at(int x, int y) { return depths_[Index(x, y)]; }
  double at(int x, int y) const { return depths_[Index(x, y)]; }
  std::span<const double> row(int y) const {
    return std::span<const double>(depths_).subspan(Index(0, y),
                                                   static_cast<std::size_t>(width_px_));
  }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_px_) +
           static_cast<std::size_t>(x);
  }

  int width_px_ = 0;
  int height_px_ = 0;
  std::vector<double> depths_;
};

// The field at another size by bilinear interpolation between pixel centres: output pixel
// (x, y) samples the field at ((x + 0.5) w / W - 0.5, (y + 0.5) h / H - 0.5), clamped to its
// edges. The same size gives the field unchanged.
DepthField ScaleDepthField(const DepthField& field, int width_px, int height_px);

}  // namespace dotveil
