// How much of a depth field can be read back out of a linked stereogram drawn from it: the
// decoder finds the separation at each pixel from colour equality alone, and every point the
// geometry lets both eyes see, with both of its pixels inside the picture, is compared with the
// separation s(z) of its depth. A point counts as recovered when the two are at most one pixel
// apart; the shape shows by the same rule as for the classic drawing.
#pragma once

#include <string>

#include "classic/depth_check.h"
#include "linked/linked_render.h"
#include "sirds/depth_field.h"
#include "sirds/stereo_decoder.h"
#include "sirds/stereo_geometry.h"

namespace dotveil {

inline constexpr int kRecoveredWithinPx = 1;

// The colours of a drawn linked picture as a viewer sees them (palette colours, or true colour),
// from row first_row down: the rows below a guide band.
ColourGrid ColoursOfLinkedPicture(const LinkedPicture& picture, int first_row);

// The stereogram and the field are of one size.
DepthCheck CheckLinkedStereogram(const ColourGrid& stereogram, const DepthField& field,
                                 const StereoGeometry& geometry);

// Whether CheckLinkedStereogram(stereogram, field, geometry).ShapeShows(), found with no more of
// the decoding than it takes to know: a picture that cannot pass is given up as soon as too few of
// its points can still be recovered.
bool LinkedShapeShows(const ColourGrid& stereogram, const DepthField& field,
                      const StereoGeometry& geometry);

// "SPHERE.png: 97.5% of depth points recovered within 1 pixel of separation (96.0% of the shape)
// — the shape will show".
std::string DescribeLinkedCheck(const std::string& input, const DepthCheck& check);

// What ends the line of a classic check that failed on a picture the linked check passes:
// "; it looks like a --method sirds picture: check it with --check PICTURE MAP --method sirds",
// with --guides added for a picture drawn with them.
std::string DescribeLooksLinked(bool guides);

}  // namespace dotveil
