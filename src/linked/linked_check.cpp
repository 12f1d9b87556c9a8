#include "linked/linked_check.h"

#include <cstdlib>
#include <span>
#include <stdexcept>
#include <vector>

#include "sirds/colour_key.h"

namespace dotveil {

ColourGrid ColoursOfLinkedPicture(const LinkedPicture& picture, int first_row) {
  ColourGrid grid(picture.width_px, picture.height_px - first_row);
  for (int y = 0; y < grid.height_px; ++y)
    for (int x = 0; x < grid.width_px; ++x) {
      if (picture.true_colour) {
        const Rgb8 colour = picture.true_colour->at(x, first_row + y);
        grid.at(x, y) = ColourKey(colour.red, colour.green, colour.blue);
      } else {
        const std::uint8_t index =
            picture.pixels[static_cast<std::size_t>(first_row + y) * picture.width_px + x];
        const Rgb6 colour = picture.palette[index];
        grid.at(x, y) = ColourKey(colour.red, colour.green, colour.blue);
      }
    }
  return grid;
}

namespace {

// Whether both eyes see the point at x of a row of drawn depths: stepping t pixels to either
// side, the lines of sight pass at depth z + 2 (2 - mu z) t / (mu E), and a surface at x - t or
// x + t at least that near hides the point, until the lines reach the near plane.
bool BothEyesSee(std::span<const double> drawn, int x, const StereoGeometry& geometry) {
  const double z = drawn[static_cast<std::size_t>(x)];
  const double mu = geometry.depth_of_field();
  const double rise = 2.0 * (2.0 - mu * z) / (mu * geometry.eye_separation_px());
  const int width = static_cast<int>(drawn.size());
  for (int t = 1;; ++t) {
    const double sight = z + rise * t;
    if (sight >= 1.0) return true;
    if (x - t >= 0 && drawn[static_cast<std::size_t>(x - t)] >= sight) return false;
    if (x + t < width && drawn[static_cast<std::size_t>(x + t)] >= sight) return false;
    if (x - t < 0 && x + t >= width) return true;
  }
}

}  // namespace

DepthCheck CheckLinkedStereogram(const ColourGrid& stereogram, const DepthField& field,
                                 const StereoGeometry& geometry) {
  if (stereogram.width_px != field.width_px() || stereogram.height_px != field.height_px())
    throw std::invalid_argument("a linked stereogram is checked against a field of its size");
  const SeparationGrid decoded = DecodeSeparations(stereogram, SearchRangeOf(geometry));
  const int width = field.width_px();
  std::vector<double> drawn(static_cast<std::size_t>(width));
  DepthCheck check;
  for (int y = 0; y < field.height_px(); ++y) {
    const auto depths = field.row(y);
    for (int x = 0; x < width; ++x)
      drawn[static_cast<std::size_t>(x)] = geometry.DrawnDepth(depths[static_cast<std::size_t>(x)]);
    for (int x = 0; x < width; ++x) {
      const double z = depths[static_cast<std::size_t>(x)];
      const int s = geometry.Separation(z);
      const int left = x - s / 2;
      if (left < 0 || left + s >= width || !BothEyesSee(drawn, x, geometry)) continue;
      const int found = decoded.at(x, y);
      const bool hit = found != 0 && std::abs(found - s) <= kRecoveredWithinPx;
      ++check.points;
      check.recovered += hit ? 1 : 0;
      if (z > 0.0) {
        ++check.shape_points;
        check.shape_recovered += hit ? 1 : 0;
      }
    }
  }
  return check;
}

std::string DescribeLinkedCheck(const std::string& input, const DepthCheck& check) {
  return DescribeDepthCheck(input, check,
                            std::to_string(kRecoveredWithinPx) + " pixel of separation");
}

std::string DescribeLooksLinked(bool guides) {
  return std::string(
             "; it looks like a --method sirds picture: check it with --check PICTURE MAP "
             "--method sirds") +
         (guides ? " --guides" : "");
}

}  // namespace dotveil
