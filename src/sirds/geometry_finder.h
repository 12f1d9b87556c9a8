// The geometry of a stereogram found from the picture alone. Along its side borders a picture
// mostly shows its background, whose separation is the one most often found there: the far
// plane's when drawn for wall-eyed viewing, whose shapes then repeat sooner, and the near plane's
// when drawn for crossed eyes, whose shapes repeat later. The eye separation follows from the
// background's separation and the viewing; the depth of field cannot be told from a picture, so
// it is assumed.
#pragma once

#include <optional>

#include "sirds/stereo_decoder.h"
#include "sirds/stereo_geometry.h"

namespace dotveil {

struct FoundGeometry {
  StereoGeometry geometry;  // the eye separation and viewing found, the depth of field assumed
  int background_separation = 0;  // the separation most common along the side borders
};

// Nothing when no separation along the borders repeats clearly more often than chance.
std::optional<FoundGeometry> FindGeometry(const ColourGrid& picture,
                                          double assumed_depth_of_field = kDefaultDepthOfField);

}  // namespace dotveil
