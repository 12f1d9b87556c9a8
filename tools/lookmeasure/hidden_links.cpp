#include "lookmeasure/hidden_links.h"

#include <cmath>
#include <stdexcept>

namespace dotveil::look {

namespace {

// Whether both eyes see the point at x of the row: nothing of the row as near as a line of
// sight comes between it and the picture.
bool SeenByBoth(const DepthField& depth, int x, int y, double eye_px, double mu) {
  const double z = depth.at(x, y);
  const double rise = 2.0 * (2.0 - mu * z) / (mu * eye_px);
  for (int t = 1;; ++t) {
    const double sight = z + rise * t;
    if (sight >= 1.0 || x - t < 0 || x + t >= depth.width_px()) return true;
    if (depth.at(x - t, y) >= sight || depth.at(x + t, y) >= sight) return false;
  }
}

}  // namespace

HiddenLinks MeasureHiddenLinks(const ColourKeyGrid& colours, const DepthField& depth,
                               double eye_separation_px, double depth_of_field) {
  if (depth.width_px() != colours.width_px || depth.height_px() != colours.height_px)
    throw std::invalid_argument("the depth map is not of the picture's size");
  const auto separation = [&](double z) {
    return static_cast<int>(
        std::lround(eye_separation_px * (1.0 - depth_of_field * z) / (2.0 - depth_of_field * z)));
  };
  // Whether the pair of the point at x, its extra pixel on the right when extra_right, lies in
  // the picture with both pixels of one colour.
  const auto pair_equal = [&](int x, int y, int s, bool extra_right, bool& inside) {
    const int left = x - (extra_right ? s / 2 : (s + 1) / 2);
    inside = left >= 0 && left + s < depth.width_px();
    return inside && colours.at(left, y) == colours.at(left + s, y);
  };
  // The side an odd separation's extra pixel goes to, on even rows and on odd ones: the one the
  // points both eyes see are linked by more often.
  long right_equal[2] = {0, 0}, left_equal[2] = {0, 0};
  for (int y = 0; y < depth.height_px(); ++y)
    for (int x = 0; x < depth.width_px(); ++x) {
      const int s = separation(depth.at(x, y));
      if (s % 2 == 0 || !SeenByBoth(depth, x, y, eye_separation_px, depth_of_field)) continue;
      bool inside = false;
      right_equal[y % 2] += pair_equal(x, y, s, true, inside) ? 1 : 0;
      left_equal[y % 2] += pair_equal(x, y, s, false, inside) ? 1 : 0;
    }
  HiddenLinks links;
  for (int y = 0; y < depth.height_px(); ++y)
    for (int x = 0; x < depth.width_px(); ++x) {
      if (SeenByBoth(depth, x, y, eye_separation_px, depth_of_field)) continue;
      bool inside = false;
      const bool linked = pair_equal(x, y, separation(depth.at(x, y)),
                                     right_equal[y % 2] >= left_equal[y % 2], inside);
      links.hidden += inside ? 1 : 0;
      links.linked += linked ? 1 : 0;
    }
  return links;
}

}  // namespace dotveil::look
