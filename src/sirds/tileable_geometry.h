// The geometry of a picture that repeats without a seam when placed beside itself: the
// background's chains run across the join only when the background's separation (that of the
// map's depth 0: the far plane's, or the near plane's for crossed eyes) divides the picture's
// width. The eye separation is reduced as little as it takes for that.
#pragma once

#include <optional>

#include "sirds/stereo_geometry.h"

namespace dotveil {

// The background's separation of the geometry is reduced, by as little as that takes, to a
// divisor of width_px, keeping the depth of field and the viewing; the eye separation becomes the
// one that gives it. Nothing when no divisor of at least half the separation, below the width,
// keeps a near plane nearer than the far one.
std::optional<StereoGeometry> TileableGeometry(const StereoGeometry& geometry, int width_px);

}  // namespace dotveil
