// The geometry of a linked random-dot stereogram. The viewer's eyes are E pixels apart and look
// at a far plane behind the picture; the near plane lies mu of the eyes' distance to the far plane
// in front of it. A point at depth z (0 on the far plane, 1 on the near plane) is seen through two
// picture pixels s(z) = round((1 - mu z) E / (2 - mu z)) apart, centred on the point. A cross-eyed
// viewer sees near as far: their stereogram is the wall-eyed one of the depth 1 - z.
#pragma once

#include <cmath>

namespace dotveil {

inline constexpr double kDefaultDpi = 100.0;
inline constexpr double kDefaultEyeSeparationInches = 2.5;
inline constexpr double kDefaultDepthOfField = 1.0 / 3.0;
// A separation halfway between two whole pixels rounds down, to the nearer plane's side; values
// within this much of halfway count as halfway, so that a depth and the same depth reached by
// another sum (1 - z for crossed eyes) round alike.
inline constexpr double kHalfwayTolerance = 1e-9;

class StereoGeometry {
 public:
  // The defaults: E = 250 pixels, mu = 1/3, wall-eyed.
  StereoGeometry() = default;
  StereoGeometry(double eye_separation_px, double depth_of_field, bool cross_eyed)
      : eye_separation_px_(eye_separation_px),
        depth_of_field_(depth_of_field),
        cross_eyed_(cross_eyed) {}
  // E from the eye separation in inches and the picture's dots per inch.
  static StereoGeometry FromInches(double dpi, double eye_separation_inches,
                                   double depth_of_field, bool cross_eyed) {
    return StereoGeometry(dpi * eye_separation_inches, depth_of_field, cross_eyed);
  }

  // The geometry whose background (the map's depth 0) is drawn at this separation: the far
  // plane's, s(0) = E / 2, wall-eyed, and the near plane's, s(1) = (1 - mu) E / (2 - mu), for
  // crossed eyes.
  static StereoGeometry WithBackgroundSeparation(double separation_px, double depth_of_field,
                                                 bool cross_eyed) {
    const double mu = depth_of_field;
    return StereoGeometry(
        cross_eyed ? separation_px * (2.0 - mu) / (1.0 - mu) : 2.0 * separation_px, mu, cross_eyed);
  }

  double eye_separation_px() const { return eye_separation_px_; }
  double depth_of_field() const { return depth_of_field_; }
  bool cross_eyed() const { return cross_eyed_; }

  // The depth the picture is drawn with for a map's depth z in [0, 1]: z, or 1 - z cross-eyed.
  double DrawnDepth(double z) const { return cross_eyed_ ? 1.0 - z : z; }
  // The separation of the two pixels of a map point at depth z, before rounding.
  double ExactSeparation(double z) const { return ExactSeparationAtDrawnDepth(DrawnDepth(z)); }
  // s(z), rounded to the nearest pixel (halfway down).
  int Separation(double z) const { return SeparationAtDrawnDepth(DrawnDepth(z)); }
  // The same for a depth as drawn (already turned round for crossed eyes).
  double ExactSeparationAtDrawnDepth(double drawn_z) const {
    const double mu_z = depth_of_field_ * drawn_z;
    return (1.0 - mu_z) * eye_separation_px_ / (2.0 - mu_z);
  }
  int SeparationAtDrawnDepth(double drawn_z) const {
    return static_cast<int>(
        std::floor(ExactSeparationAtDrawnDepth(drawn_z) + 0.5 - kHalfwayTolerance));
  }
  // The map's depth z whose exact separation is s; s between the near and the far separation
  // gives z in [0, 1], others lie outside it.
  double DepthOfSeparation(double separation_px) const;
  // The separations of the drawn far plane (E / 2, the guides' distance) and the drawn near plane.
  int FarSeparation() const { return SeparationAtDrawnDepth(0.0); }
  int NearSeparation() const { return SeparationAtDrawnDepth(1.0); }

 private:
  double eye_separation_px_ = kDefaultDpi * kDefaultEyeSeparationInches;
  double depth_of_field_ = kDefaultDepthOfField;
  bool cross_eyed_ = false;
};

}  // namespace dotveil
