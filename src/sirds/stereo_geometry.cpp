#include "sirds/stereo_geometry.h"

namespace dotveil {

double StereoGeometry::DepthOfSeparation(double separation_px) const {
  // s (2 - mu z) = (1 - mu z) E, so z = (E - 2 s) / (mu (E - s)).
  const double e = eye_separation_px_;
  return DrawnDepth((e - 2.0 * separation_px) / (depth_of_field_ * (e - separation_px)));
}

}  // namespace dotveil
