/*
 * Checks a view's numbers and turns its angles into one rotation matrix. The matrix is built from
 * four: one that stands the model upright, then yaw, pitch and roll. CheckModelView has to run
 * before ViewRotationOf, which uses the angles as given and would return NaN entries for an
 * infinite one.
 */
#include "models/model_view.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace dotveil {

namespace {

constexpr double kFullTurnDeg = 360;

ViewRotation Product(const ViewRotation& a, const ViewRotation& b) {
  // The braces zero the entries, which the loop below adds to.
  ViewRotation product{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) product[i][j] += a[i][k] * b[k][j];
  return product;
}

double Radians(double degrees) { return degrees * std::numbers::pi / (kFullTurnDeg / 2); }

}  // namespace

void CheckModelView(const ModelView& view) {
  if (!std::isfinite(view.yaw_deg) || !std::isfinite(view.pitch_deg) ||
      !std::isfinite(view.roll_deg))
    throw std::invalid_argument("the view's angles must be finite numbers of degrees");
  // Negated so that NaN, which fails both comparisons, is refused as well.
  if (view.fov_deg && !(*view.fov_deg > 0 && *view.fov_deg < kFullTurnDeg / 2))
    throw std::invalid_argument("the field of view must lie between 0 and 180 degrees");
  if (!(view.relief > 0 && view.relief <= 1))
    throw std::invalid_argument("the model's relief must lie in 0 .. 1 (0 excluded)");
}

ViewRotation ViewRotationOf(const ModelView& view, Up model_up) {
  // Z up: the model's Z becomes the view's y and its front, facing -Y, faces the viewer.
  const ViewRotation upright = view.up.value_or(model_up) == Up::kZ
                                   ? ViewRotation{{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}}
                                   : ViewRotation{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  const double yaw = Radians(view.yaw_deg);
  const double pitch = Radians(view.pitch_deg);
  const double roll = Radians(view.roll_deg);
  // The front (+z) turns toward +x; the top (+y) toward +z; the top toward +x.
  const ViewRotation turn_yaw{
      {{std::cos(yaw), 0, std::sin(yaw)}, {0, 1, 0}, {-std::sin(yaw), 0, std::cos(yaw)}}};
  const ViewRotation turn_pitch{
      {{1, 0, 0}, {0, std::cos(pitch), -std::sin(pitch)}, {0, std::sin(pitch), std::cos(pitch)}}};
  const ViewRotation turn_roll{
      {{std::cos(roll), std::sin(roll), 0}, {-std::sin(roll), std::cos(roll), 0}, {0, 0, 1}}};
  // The rightmost factor acts on a point first. With yaw 90 and the other angles 0, a Y-up model's
  // front (0, 0, 1) goes to (1, 0, 0), the viewer's right, within rounding.
  return Product(turn_roll, Product(turn_pitch, Product(turn_yaw, upright)));
}

}  // namespace dotveil
