// A z-buffer rasteriser: triangles in picture coordinates, each corner with a nearness that is
// interpolated linearly across the picture, drawn with both faces into a buffer that keeps the
// greatest nearness at each pixel centre. Corners are snapped to 1/256 of a pixel and tested with
// exact integer edge functions under a top-left rule, so two triangles sharing an edge cover each
// pixel centre on it once: no cracks, no doubles.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace dotveil {

// Fixed-point steps per pixel of a snapped corner.
inline constexpr int kSubpixelSteps = 256;

struct ScreenTriangle {
  // Corners in 1/kSubpixelSteps pixel, x right and y down from the picture's top left corner.
  std::int32_t x[3];
  std::int32_t y[3];
  double nearness[3];
};

// The snapped coordinate of a picture coordinate in pixels.
std::int32_t SnapToSubpixel(double pixels);

// The greatest nearness at each pixel centre, row by row; -infinity where no triangle covers it.
// Bands of rows are drawn on up to threads threads (0: one per core).
std::vector<double> RasterizeNearest(std::span<const ScreenTriangle> triangles, int width_px,
                                     int height_px, unsigned threads);

}  // namespace dotveil
