#include "sirds/tileable_geometry.h"

namespace dotveil {

namespace {

// The background's separation is not reduced below this share of the one asked for, which would
// flatten the picture more than a tile is worth.
constexpr int kLargestReduction = 2;

// The eye separation whose background separation is d: s(0) = E / 2 wall-eyed, and
// s(1) = (1 - mu) E / (2 - mu) for crossed eyes, whose background is drawn on the near plane.
double EyeSeparationFor(int d, double mu, bool cross_eyed) {
  return cross_eyed ? d * (2.0 - mu) / (1.0 - mu) : 2.0 * d;
}

}  // namespace

std::optional<StereoGeometry> TileableGeometry(const StereoGeometry& geometry, int width_px) {
  const int background = geometry.Separation(0.0);
  const double mu = geometry.depth_of_field();
  for (int d = background; d >= 1 && kLargestReduction * d >= background; --d) {
    if (width_px % d != 0 || d >= width_px) continue;
    const StereoGeometry tile(EyeSeparationFor(d, mu, geometry.cross_eyed()), mu,
                              geometry.cross_eyed());
    if (tile.Separation(0.0) != d) continue;
    if (tile.NearSeparation() >= 1 && tile.NearSeparation() < tile.FarSeparation()) return tile;
  }
  return std::nullopt;
}

}  // namespace dotveil
