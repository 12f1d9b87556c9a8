// Stereo views of a picture over a depth map, for viewers who look at two pictures instead of
// fusing dots: the picture as the left and the right eye see it, and the three ways of showing
// the pair (side by side, as a red and cyan anaglyph, and as a wiggle that alternates them).
//
// A point at depth z is shown apart by d = s(0) - s(z) pixels in the two views, the same
// separations as a stereogram drawn in the geometry: it moves ceil(d / 2) to the right in the
// left view and floor(d / 2) to the left in the right view, so that the two views differ by d
// exactly and the far plane (d = 0) stays put. The separations are the rounded ones, so every
// shift is a whole number of pixels and no colour is blended: each pixel of a view is a pixel of
// the picture.
#pragma once

#include "animation/frame_sink.h"
#include "animation/rgb_frame.h"
#include "sirds/depth_field.h"
#include "sirds/stereo_geometry.h"

namespace dotveil {

struct StereoPair {
  RgbFrame left;
  RgbFrame right;
};

// The two views of the picture, each of its size. Where two points land on one pixel the nearer
// wins; a pixel no point lands on (uncovered beside a near shape) takes the colour of the
// nearest covered pixel on its farther side, the neighbour of smaller depth, so that holes show
// the background and not the near shape stretched. The depth is the map's as given, near white:
// crossed eyes are served by swapping the views, not by turning the depth round, so the
// geometry's cross-eyed setting is not read. Depths are clamped to [0, 1], and one that is not
// a number counts as the far plane.
// Throws std::invalid_argument when the depth field's size differs from the picture's.
StereoPair MakeStereoViews(const RgbFrame& picture, const DepthField& depth,
                           const StereoGeometry& geometry);

enum class SideBySideOrder {
  kLeftViewLeft,   // for parallel (wall-eyed) viewing and stereoscopes
  kRightViewLeft,  // for crossed eyes
};

// One picture twice as wide as the views, the two views next to each other.
RgbFrame SideBySide(const StereoPair& views, SideBySideOrder order);

// Red from the left view, green and blue from the right: for glasses with the red filter on the
// left eye.
RgbFrame Anaglyph(const StereoPair& views);

// Adds the left view and then the right view to the sink, alternations times over, as the frames
// of a wiggle; the caller finishes the sink. Throws std::invalid_argument when alternations is
// below 1.
void AddWiggle(FrameSink& sink, const StereoPair& views, int alternations);

}  // namespace dotveil
