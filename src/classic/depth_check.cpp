/*
 * Rates how well the depth of a drawn stereogram can be read back. The planes are expanded into
 * the screen points the renderer draws, each with its depth, and these are compared with the
 * recovered depth at the same coordinates. The resulting counts yield the percentages, the verdict
 * and the sentence that reports it. The expansion has to keep to the renderer's coordinates and
 * rounding, or a good picture would score badly.
 */
#include "classic/depth_check.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "device/rounding.h"
#include "classic/depth_recovery.h"
#include "device/screen.h"
#include "pattern/pattern_generators.h"
#include "render/stereogram_renderer.h"

namespace dotveil {

namespace {

void AddPreviewPoints(const DepthPlanes& planes, std::vector<DrawnDepthPoint>& points) {
  for (int x = kFirstDrawnPlaneColumn; x <= kLastDrawnPlaneColumn; ++x) {
    int d = 0;  // picture row 100 keeps the depth of row 101
    // Rows run from the bottom up because d is carried over: neither condition holds at the middle
    // row, so it repeats the row visited just before.
    for (int y = kPictureRows - 1; y >= 0; --y) {
      if (y > kPictureMiddleRow) d = planes.plane2.at(x, y - kPlane2FirstPictureRow);
      if (y < kPictureMiddleRow) d = planes.plane1.at(x, y);
      points.push_back({x + kPreviewOffsetX, y + kPreviewOffsetY, d});
    }
  }
}

void AddFullScreenPoints(const DepthPlanes& planes, std::vector<DrawnDepthPoint>& points) {
  for (int c = kFirstDrawnPlaneColumn; c <= kLastDrawnPlaneColumn; ++c) {
    const int x = 2 * c;
    for (int y = 1; y <= kFullScreenLastRow; y += 2) {
      // The plane is chosen on the unrounded quotient: with middle row 100, a q of 100.4 reads row
      // 0 of plane 2, where rounding first would have sent it to plane 1.
      const double q = y / kScreenRowsPerPictureRow;
      const int d = q > kPictureMiddleRow
                        ? planes.plane2.at(c, RoundHalfEvenToInt(q - kPictureMiddleRow))
                        : planes.plane1.at(c, RoundHalfEvenToInt(q));
      // The block's lower row of the last block row would lie below the screen.
      for (int dy = 0; dy < 2 && y + dy < kStereogramHeightPx; ++dy)
        for (int dx = 0; dx < 2; ++dx) points.push_back({x + dx, y + dy, d});
    }
  }
}

// An empty whole counts as 100 percent, which avoids dividing by zero; ShapeShows therefore tests
// shape_points itself.
double Percent(int part, int whole) { return whole ? 100.0 * part / whole : 100.0; }

}  // namespace

std::vector<DrawnDepthPoint> DrawnDepthPoints(const DepthPlanes& planes, RenderMode mode) {
  std::vector<DrawnDepthPoint> points;
  if (mode == RenderMode::Preview)
    AddPreviewPoints(planes, points);
  else
    AddFullScreenPoints(planes, points);
  // Recovery leaves 0 in the last strip, so depths 0 and 1 there would pass and greater ones fail
  // whatever the picture holds.
  std::erase_if(points, [](const DrawnDepthPoint& point) {
    return point.x >= kStereogramWidthPx - kPatternStripWidthPx;
  });
  return points;
}

double DepthCheck::RecoveredPercent() const { return Percent(recovered, points); }
double DepthCheck::ShapeRecoveredPercent() const { return Percent(shape_recovered, shape_points); }
// Both shares must pass: with 9000 flat points recovered and 1000 shape points missed, the total
// is 90 percent but the shape's share is 0.
bool DepthCheck::ShapeShows() const {
  return shape_points > 0 && RecoveredPercent() >= kShowingPercent &&
         ShapeRecoveredPercent() >= kShowingPercent;
}

DepthCheck CheckStereogram(const Frame& stereogram, const DepthPlanes& planes, RenderMode mode) {
  // The points are laid out for this size, so a smaller grid would be read outside its bounds.
  if (stereogram.width_px != kStereogramWidthPx || stereogram.height_px != kStereogramHeightPx)
    throw std::invalid_argument("a stereogram to check is 640 x 480");
  const RecoveredDepth recovered = RecoverDepth(stereogram);
  DepthCheck check;
  for (const DrawnDepthPoint& point : DrawnDepthPoints(planes, mode)) {
    const bool hit =
        std::abs(recovered.at(point.x, point.y) - point.depth) <= kRecoveredWithinLevels;
    ++check.points;
    check.recovered += hit ? 1 : 0;
    if (point.depth != 0) {
      ++check.shape_points;
      check.shape_recovered += hit ? 1 : 0;
    }
  }
  return check;
}

std::string DescribeDepthCheck(const std::string& input, const DepthCheck& check) {
  return DescribeDepthCheck(
      input, check,
      std::to_string(kRecoveredWithinLevels) + (kRecoveredWithinLevels == 1 ? " level" : " levels"));
}

std::string DescribeDepthCheck(const std::string& input, const DepthCheck& check,
                               const std::string& within) {
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%.1f%% of depth points recovered within ",
                check.RecoveredPercent());
  std::string text = input + ": " + numbers + within;
  // Returns before the shape's share is printed, which would read 100 percent for a shape without
  // points.
  if (check.shape_points == 0) return text + " — the depth picture is flat: there is no shape";
  char shape[64];
  std::snprintf(shape, sizeof shape, " (%.1f%% of the shape)", check.ShapeRecoveredPercent());
  return text + shape +
         (check.ShapeShows() ? " — the shape will show" : " — the shape will not show clearly");
}

}  // namespace dotveil
