/*
 * Makes the depth maps and colours that tests draw linked pictures from, and measures what comes
 * out. Depths run from 0 on the far plane to 1 at the nearest. KeysOf turns a drawn picture into
 * the grid the decoder reads, and Correlation then scores decoded depths against the map's.
 */
#include "sirds/look_fixture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "device/frame.h"

namespace dotveil::testing {

DepthField SphereField(int width_px, int height_px) {
  DepthField field(width_px, height_px);
  const double radius = 0.4 * std::min(width_px, height_px);
  for (int y = 0; y < height_px; ++y)
    for (int x = 0; x < width_px; ++x) {
      const double dx = x - width_px / 2.0, dy = y - height_px / 2.0;
      // 1 at the centre, 0 on the rim and negative outside, where the depth stays 0. With a radius
      // of 96, a point 48 pixels out gives 1 - 0.25 = 0.75, a depth of about 0.87.
      const double inside = 1.0 - (dx * dx + dy * dy) / (radius * radius);
      field.at(x, y) = inside > 0.0 ? std::sqrt(inside) : 0.0;
    }
  return field;
}

DepthField BarsField(int width_px, int height_px, std::span<const Bar> bars) {
  DepthField field(width_px, height_px);
  for (int y = 0; y < height_px; ++y)
    for (const Bar& bar : bars)
      for (int x = bar.first; x < bar.end; ++x) field.at(x, y) = 1.0;
  return field;
}

Rgb8 SmoothTexture(std::int64_t u, int v) {
  // The second remainder keeps columns left of 0 in the cycle: for u = -5, -5 + 80 gives 75.
  const double a = 2.0 * std::numbers::pi * static_cast<double>(((u % 80) + 80) % 80) / 80.0;
  const auto level = [](double value) { return static_cast<std::uint8_t>(std::lround(value)); };
  return {level(128 + 100 * std::sin(a)), level(128 + 100 * std::cos(a)),
          static_cast<std::uint8_t>(40 + 5 * (v % 32))};
}

double Luminance(const Rgb8& colour) {
  return 0.299 * colour.red + 0.587 * colour.green + 0.114 * colour.blue;
}

Rgb8 Widened(const Rgb6& levels) {
  return {WidenLevel(levels.red), WidenLevel(levels.green), WidenLevel(levels.blue)};
}

ColourGrid KeysOf(std::span<const Rgb8> pixels, int width_px, int height_px) {
  ColourGrid grid(width_px, height_px);
  // Each channel has eight bits of its own, so two pixels get equal keys exactly when their
  // colours are equal: {1, 2, 3} becomes 0x010203.
  for (std::size_t i = 0; i < pixels.size(); ++i)
    grid.values[i] = static_cast<std::uint64_t>(pixels[i].red) << 16 |
                     static_cast<std::uint64_t>(pixels[i].green) << 8 | pixels[i].blue;
  return grid;
}

ColourGrid KeysOf(std::span<const std::uint8_t> pixels, int width_px, int height_px) {
  ColourGrid grid(width_px, height_px);
  std::copy(pixels.begin(), pixels.end(), grid.values.begin());
  return grid;
}

// Empty series skip both loops and give 0 as well.
double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const double n = static_cast<double>(a.size());
  double mean_a = 0, mean_b = 0;
  for (std::size_t i = 0; i < a.size(); ++i) mean_a += a[i] / n, mean_b += b[i] / n;
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    ab += (a[i] - mean_a) * (b[i] - mean_b);
    aa += (a[i] - mean_a) * (a[i] - mean_a);
    bb += (b[i] - mean_b) * (b[i] - mean_b);
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

}  // namespace dotveil::testing
