#include "sirds/stereo_geometry.h"

#include <cmath>

namespace dotveil {

double StereoGeometry::ExactSeparationAtDrawnDepth(double drawn_z) const {
  const double mu_z = depth_of_field_ * drawn_z;
  return (1.0 - mu_z) * eye_separation_px_ / (2.0 - mu_z);
}

int StereoGeometry::SeparationAtDrawnDepth(double drawn_z) const {
  return static_cast<int>(std::floor(ExactSeparationAtDrawnDepth(drawn_z) + 0.5 - kHalfwayTolerance));
}

double StereoGeometry::DepthOfSeparation(double separation_px) const {
  // s (2 - mu z) = (1 - mu z) E, so z = (E - 2 s) / (mu (E - s)).
  const double e = eye_separation_px_;
  return DrawnDepth((e - 2.0 * separation_px) / (depth_of_field_ * (e - separation_px)));
}

}  // namespace dotveil
