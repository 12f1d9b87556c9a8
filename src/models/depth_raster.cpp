#include "models/depth_raster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "sirds/row_bands.h"

namespace dotveil {

namespace {

// Rows a band holds: each triangle is listed once for every band it reaches.
constexpr int kBandRows = 16;
// Snapped coordinates stay well inside the int32 range, so edge functions fit in int64.
constexpr double kSnapLimit = 1 << 30;

struct Edge {
  std::int64_t dx = 0, dy = 0, x0 = 0, y0 = 0;
  bool owned = false;  // a pixel centre exactly on the edge is this triangle's

  Edge(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by)
      : dx(bx - ax), dy(by - ay), x0(ax), y0(ay), owned(dy > 0 || (dy == 0 && dx < 0)) {}
  std::int64_t At(std::int64_t px, std::int64_t py) const {
    return dx * (py - y0) - dy * (px - x0);
  }
  bool Covers(std::int64_t value) const { return value > 0 || (value == 0 && owned); }
};

std::int64_t PixelCentre(int index) {
  return static_cast<std::int64_t>(index) * kSubpixelSteps + kSubpixelSteps / 2;
}

std::int64_t FloorDivide(std::int64_t a, std::int64_t b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The first pixel whose centre lies at or after a snapped coordinate, and the last at or before.
int FirstPixelFrom(std::int64_t at) {
  return static_cast<int>(-FloorDivide(kSubpixelSteps / 2 - at, kSubpixelSteps));
}
int LastPixelTo(std::int64_t at) {
  return static_cast<int>(FloorDivide(at - kSubpixelSteps / 2, kSubpixelSteps));
}

void DrawTriangle(const ScreenTriangle& triangle, int width_px, int first_row, int end_row,
                  std::vector<double>& nearest) {
  int a = 0, b = 1, c = 2;
  const auto area_of = [&](int i, int j, int k) {
    return Edge(triangle.x[i], triangle.y[i], triangle.x[j], triangle.y[j])
        .At(triangle.x[k], triangle.y[k]);
  };
  std::int64_t area = area_of(a, b, c);
  if (area == 0) return;
  if (area < 0) {
    std::swap(b, c);
    area = -area;
  }
  // Each edge faces the corner it does not touch; its value there is the triangle's area.
  const Edge opposite_a(triangle.x[b], triangle.y[b], triangle.x[c], triangle.y[c]);
  const Edge opposite_b(triangle.x[c], triangle.y[c], triangle.x[a], triangle.y[a]);
  const Edge opposite_c(triangle.x[a], triangle.y[a], triangle.x[b], triangle.y[b]);
  const auto [min_x, max_x] = std::minmax({triangle.x[0], triangle.x[1], triangle.x[2]});
  const auto [min_y, max_y] = std::minmax({triangle.y[0], triangle.y[1], triangle.y[2]});
  const int left = std::max(0, FirstPixelFrom(min_x));
  const int right = std::min(width_px - 1, LastPixelTo(max_x));
  const int top = std::max(first_row, FirstPixelFrom(min_y));
  const int bottom = std::min(end_row - 1, LastPixelTo(max_y));
  const double scale = 1.0 / static_cast<double>(area);
  for (int y = top; y <= bottom; ++y) {
    const std::int64_t py = PixelCentre(y);
    double* row = nearest.data() + static_cast<std::size_t>(y) * width_px;
    for (int x = left; x <= right; ++x) {
      const std::int64_t px = PixelCentre(x);
      const std::int64_t wa = opposite_a.At(px, py);
      const std::int64_t wb = opposite_b.At(px, py);
      const std::int64_t wc = opposite_c.At(px, py);
      if (!opposite_a.Covers(wa) || !opposite_b.Covers(wb) || !opposite_c.Covers(wc)) continue;
      const double nearness = (static_cast<double>(wa) * triangle.nearness[a] +
                               static_cast<double>(wb) * triangle.nearness[b] +
                               static_cast<double>(wc) * triangle.nearness[c]) *
                              scale;
      row[x] = std::max(row[x], nearness);
    }
  }
}

}  // namespace

std::int32_t SnapToSubpixel(double pixels) {
  return static_cast<std::int32_t>(
      std::lround(std::clamp(pixels * kSubpixelSteps, -kSnapLimit, kSnapLimit)));
}

std::vector<double> RasterizeNearest(std::span<const ScreenTriangle> triangles, int width_px,
                                     int height_px, unsigned threads) {
  std::vector<double> nearest(static_cast<std::size_t>(width_px) * height_px,
                              -std::numeric_limits<double>::infinity());
  const int bands = (height_px + kBandRows - 1) / kBandRows;
  std::vector<std::vector<std::uint32_t>> in_band(static_cast<std::size_t>(bands));
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    const ScreenTriangle& t = triangles[i];
    const int top = std::max(0, FirstPixelFrom(std::min({t.y[0], t.y[1], t.y[2]})));
    const int bottom = std::min(height_px - 1, LastPixelTo(std::max({t.y[0], t.y[1], t.y[2]})));
    for (int band = top / kBandRows; top <= bottom && band <= bottom / kBandRows; ++band)
      in_band[static_cast<std::size_t>(band)].push_back(static_cast<std::uint32_t>(i));
  }
  // Each band is one unit of the hand-out; the bands' rows do not overlap, so the threads write
  // to separate parts of the buffer.
  ForEachRowBand(
      bands,
      [&](int first_band, int end_band) {
        for (int band = first_band; band < end_band; ++band) {
          const int first_row = band * kBandRows;
          const int end_row = std::min(height_px, first_row + kBandRows);
          for (const std::uint32_t i : in_band[static_cast<std::size_t>(band)])
            DrawTriangle(triangles[i], width_px, first_row, end_row, nearest);
        }
      },
      threads);
  return nearest;
}

}  // namespace dotveil
