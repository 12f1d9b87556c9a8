#include "sirds/tileable_geometry.h"

namespace dotveil {

namespace {

// The background's separation is not reduced below this share of the one asked for, which would
// flatten the picture more than a tile is worth.
constexpr int kLargestReduction = 2;

}  // namespace

std::optional<StereoGeometry> TileableGeometry(const StereoGeometry& geometry, int width_px) {
  const int background = geometry.Separation(0.0);
  const double mu = geometry.depth_of_field();
  for (int d = background; d >= 1 && kLargestReduction * d >= background; --d) {
    if (width_px % d != 0 || d >= width_px) continue;
    const StereoGeometry tile =
        StereoGeometry::WithBackgroundSeparation(d, mu, geometry.cross_eyed());
    if (tile.Separation(0.0) != d) continue;
    if (tile.NearSeparation() >= 1 && tile.NearSeparation() < tile.FarSeparation()) return tile;
  }
  return std::nullopt;
}

}  // namespace dotveil
