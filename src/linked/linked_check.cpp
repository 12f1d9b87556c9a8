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

namespace {

// A point the check judges: both of its pixels inside the picture and seen by both eyes.
struct JudgedPoint {
  int x = 0;
  int separation = 0;
  bool shape = false;  // of a depth other than 0
};

// The judged points of each row of the field: they depend on the field and the geometry only.
std::vector<std::vector<JudgedPoint>> JudgedPoints(const DepthField& field,
                                                   const StereoGeometry& geometry) {
  const int width = field.width_px();
  std::vector<double> drawn(static_cast<std::size_t>(width));
  std::vector<std::vector<JudgedPoint>> rows(static_cast<std::size_t>(field.height_px()));
  for (int y = 0; y < field.height_px(); ++y) {
    const auto depths = field.row(y);
    for (int x = 0; x < width; ++x)
      drawn[static_cast<std::size_t>(x)] = geometry.DrawnDepth(depths[static_cast<std::size_t>(x)]);
    for (int x = 0; x < width; ++x) {
      const double z = depths[static_cast<std::size_t>(x)];
      const int s = geometry.Separation(z);
      const int left = x - s / 2;
      if (left < 0 || left + s >= width || !BothEyesSee(drawn, x, geometry)) continue;
      rows[static_cast<std::size_t>(y)].push_back({x, s, z > 0.0});
    }
  }
  return rows;
}

// Adds the judged points of rows first_row .. end_row - 1, and those of them recovered, to check.
void CountRows(const std::vector<std::vector<JudgedPoint>>& judged, const SeparationGrid& decoded,
               int first_row, int end_row, DepthCheck& check) {
  for (int y = first_row; y < end_row; ++y)
    for (const JudgedPoint& point : judged[static_cast<std::size_t>(y)]) {
      const int found = decoded.at(point.x, y);
      const bool hit = found != 0 && std::abs(found - point.separation) <= kRecoveredWithinPx;
      ++check.points;
      check.recovered += hit ? 1 : 0;
      if (point.shape) {
        ++check.shape_points;
        check.shape_recovered += hit ? 1 : 0;
      }
    }
}

void CheckSizes(const ColourGrid& stereogram, const DepthField& field) {
  if (stereogram.width_px != field.width_px() || stereogram.height_px != field.height_px())
    throw std::invalid_argument("a linked stereogram is checked against a field of its size");
}

}  // namespace

DepthCheck CheckLinkedStereogram(const ColourGrid& stereogram, const DepthField& field,
                                 const StereoGeometry& geometry) {
  CheckSizes(stereogram, field);
  const SeparationGrid decoded = DecodeSeparations(stereogram, SearchRangeOf(geometry));
  DepthCheck check;
  CountRows(JudgedPoints(field, geometry), decoded, 0, field.height_px(), check);
  return check;
}

bool LinkedShapeShows(const ColourGrid& stereogram, const DepthField& field,
                      const StereoGeometry& geometry) {
  CheckSizes(stereogram, field);
  const std::vector<std::vector<JudgedPoint>> judged = JudgedPoints(field, geometry);
  // Every judged point counted as recovered until its band is decoded: the best the check can
  // still come to. Once even that will not show the shape, the rest need not be decoded.
  DepthCheck best;
  for (const std::vector<JudgedPoint>& row : judged)
    for (const JudgedPoint& point : row) {
      ++best.points;
      best.shape_points += point.shape ? 1 : 0;
    }
  best.recovered = best.points;
  best.shape_recovered = best.shape_points;
  bool shows = best.ShapeShows();
  if (!shows) return false;
  DecodeSeparations(stereogram, SearchRangeOf(geometry), DecoderWindow{}, 0,
                    [&](const SeparationGrid& decoded, int first_row, int end_row) {
                      DepthCheck band;
                      CountRows(judged, decoded, first_row, end_row, band);
                      best.recovered -= band.points - band.recovered;
                      best.shape_recovered -= band.shape_points - band.shape_recovered;
                      shows = best.ShapeShows();
                      return shows;
                    });
  return shows;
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
