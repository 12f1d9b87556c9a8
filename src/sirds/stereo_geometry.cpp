#include "sirds/stereo_geometry.h"

#include <cmath>

namespace dotveil {

namespace {

double SeparationAtDrawnDepth(double e, double mu, double z) {
  return (1.0 - mu * z) * e / (2.0 - mu * z);
}

}  // namespace

double StereoGeometry::ExactSeparation(double z) const {
  return SeparationAtDrawnDepth(eye_separation_px_, depth_of_field_, DrawnDepth(z));
}

int StereoGeometry::Separation(double z) const {
  return static_cast<int>(std::lround(ExactSeparation(z)));
}

double StereoGeometry::DepthOfSeparation(double separation_px) const {
  // s (2 - mu z) = (1 - mu z) E, so z = (E - 2 s) / (mu (E - s)).
  const double e = eye_separation_px_;
  const double drawn = (e - 2.0 * separation_px) / (depth_of_field_ * (e - separation_px));
  return DrawnDepth(drawn);
}

int StereoGeometry::FarSeparation() const {
  return static_cast<int>(
      std::lround(SeparationAtDrawnDepth(eye_separation_px_, depth_of_field_, 0.0)));
}

int StereoGeometry::NearSeparation() const {
  return static_cast<int>(
      std::lround(SeparationAtDrawnDepth(eye_separation_px_, depth_of_field_, 1.0)));
}

}  // namespace dotveil
