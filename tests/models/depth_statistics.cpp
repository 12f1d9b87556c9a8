#include "models/depth_statistics.h"

#include <algorithm>
#include <cmath>

namespace dotveil::testing_models {

Coverage CoverageOf(const DepthField& field, double from) {
  Coverage c;
  c.left = field.width_px();
  c.top = field.height_px();
  double sum_x = 0, sum_y = 0;
  for (int y = 0; y < field.height_px(); ++y)
    for (int x = 0; x < field.width_px(); ++x)
      if (field.at(x, y) >= from) {
        ++c.pixels;
        sum_x += x + 0.5;
        sum_y += y + 0.5;
        c.left = std::min(c.left, x);
        c.right = std::max(c.right, x);
        c.top = std::min(c.top, y);
        c.bottom = std::max(c.bottom, y);
      }
  if (c.pixels) {
    c.centre_x = sum_x / c.pixels;
    c.centre_y = sum_y / c.pixels;
  }
  return c;
}

double DifferencePercentile(const DepthField& a, const DepthField& b, double percentile) {
  std::vector<double> differences;
  for (int y = 0; y < a.height_px(); ++y)
    for (int x = 0; x < a.width_px(); ++x) differences.push_back(std::abs(a.at(x, y) - b.at(x, y)));
  const auto at =
      static_cast<std::size_t>(percentile / 100 * static_cast<double>(differences.size() - 1));
  std::nth_element(differences.begin(), differences.begin() + static_cast<long>(at),
                   differences.end());
  return differences[at];
}

}  // namespace dotveil::testing_models
