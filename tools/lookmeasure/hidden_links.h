// How many of a stereogram's points hidden from one eye look linked all the same: their two
// pixels one separation apart of the same colour, so that the eyes fuse them at that depth
// though one of them cannot see the point (a drawing that removes hidden surfaces leaves them
// apart). Worked out from the picture's colours and its depth map alone, with the geometry of
// docs/stereo-geometry.md and wall-eyed viewing.
#pragma once

#include <cstdint>

#include "sirds/depth_field.h"
#include "sirds/pixel_grid.h"

namespace dotveil::look {

// Every pixel's colour as one number: equal exactly when the colours are.
using ColourKeyGrid = PixelGrid<std::uint64_t>;

struct HiddenLinks {
  long hidden = 0;  // the points hidden from one eye with both pixels of a pair in the picture
  long linked = 0;  // of them, those whose pixels have one colour
};

// A point at x of depth z (0 far, 1 near) has the separation s = round(E (1 - mu z) / (2 - mu z))
// and is hidden when a nearer depth of its row crosses either line of sight, which rises by
// 2 (2 - mu z) / (mu E) for every pixel it moves from x. Its pair is x - floor(s / 2) and s on,
// or x - ceil(s / 2) for an odd s on the rows (even or odd) whose points both eyes see are more
// often linked that way.
// Throws std::invalid_argument when the map is not of the picture's size.
HiddenLinks MeasureHiddenLinks(const ColourKeyGrid& colours, const DepthField& depth,
                               double eye_separation_px, double depth_of_field);

}  // namespace dotveil::look
