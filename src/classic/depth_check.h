// How much of a depth picture can be read back out of a stereogram drawn from it: the depth
// recovery decodes the repeat distances of the picture, and every point the renderer drew is
// compared with the depth it was drawn with. A point counts as recovered when the two differ by
// at most one level; the shape counts as showing when enough of all points, and enough of the
// shape's own points (those not at depth 0), are recovered.
#pragma once

#include <string>
#include <vector>

#include "depth/depth_picture.h"
#include "device/frame.h"
#include "classic/classic_picture.h"

namespace dotveil {

inline constexpr int kRecoveredWithinLevels = 1;
inline constexpr double kShowingPercent = 80.0;

// A screen point the renderer drew and the depth it drew it with.
struct DrawnDepthPoint {
  int x = 0;
  int y = 0;
  int depth = 0;
};

// Every point of the rendering whose depth the recovery can judge (those with a whole strip to
// their right), in the screen's coordinates, with the depths the renderer takes for them.
std::vector<DrawnDepthPoint> DrawnDepthPoints(const DepthPlanes& planes, RenderMode mode);

struct DepthCheck {
  int points = 0;
  int recovered = 0;
  int shape_points = 0;  // points of depth other than 0
  int shape_recovered = 0;

  double RecoveredPercent() const;
  double ShapeRecoveredPercent() const;
  bool ShapeShows() const;
};

// The stereogram is a 640 x 480 grid of colour numbers.
DepthCheck CheckStereogram(const Frame& stereogram, const DepthPlanes& planes, RenderMode mode);

// "SPHERE.PCX: 94.2% of depth points recovered within 1 level (91.0% of the shape) — the shape will
// show", with the rule that decides it.
std::string DescribeDepthCheck(const std::string& input, const DepthCheck& check);
// The same with the tolerance told otherwise ("1 pixel of separation").
std::string DescribeDepthCheck(const std::string& input, const DepthCheck& check,
                               const std::string& within);

}  // namespace dotveil
