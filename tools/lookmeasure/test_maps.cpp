/*
 * Makes depth maps for a requested size, one from a formula evaluated at each pixel's centre and
 * one by handing the drawable characters of the words to the hidden-text drawing.
 */
#include "lookmeasure/test_maps.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "linked/hidden_text.h"
#include "sirds/stereo_geometry.h"

namespace dotveil::look {

namespace {

constexpr double kSphereRadiusShare = 0.45;

}  // namespace

DepthField SphereDepth(const PictureSize& size) {
  DepthField field(size.width_px, size.height_px);
  const double radius = kSphereRadiusShare * std::min(size.width_px, size.height_px);
  const double centre_x = size.width_px / 2.0;
  const double centre_y = size.height_px / 2.0;
  for (int y = 0; y < size.height_px; ++y) {
    for (int x = 0; x < size.width_px; ++x) {
      const double dx = (x + 0.5 - centre_x) / radius;
      const double dy = (y + 0.5 - centre_y) / radius;
      // Outside the circle the difference is negative, and the clamp puts those pixels on the far
      // plane instead of giving NaN. At dx = 0.6, dy = 0 the depth is sqrt(1 - 0.36) = 0.8.
      field.at(x, y) = std::sqrt(std::max(0.0, 1.0 - dx * dx - dy * dy));
    }
  }
  return field;
}

DepthField TextDepth(std::string_view words, const PictureSize& size) {
  const std::string characters = HiddenTextCharacters(words);
  if (characters.empty()) throw std::invalid_argument("the words hold nothing to draw");
  return HiddenTextDepth(characters, size, StereoGeometry().FarSeparation());
}

}  // namespace dotveil::look
