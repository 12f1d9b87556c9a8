// The order in which the links of a row that wraps round are joined. Where a shape shifts the
// step of the row's chains, some links must be refused for the row to repeat (see
// wrapped_groups.h), and the links joined last are the ones refused. A refused link leaves a
// free pair, which costs least where the depth stays the same over a long stretch: there the
// pairs on either side still show the separation, and a viewer's eyes and the decoder read it
// through a free pair here and there. So the links of the row's longest stretches of one
// separation come last, in an order of their own shuffled so that the free pairs are scattered
// over them instead of lining up in a seam, and all the others first, along the row, so that each
// stretch of the shape joins into its chains whole.
#pragma once

#include <cstdint>
#include <vector>

#include "sirds/wrapped_groups.h"

namespace dotveil {

// The stretches that come last hold together at least this many times the background's
// separation of links: a row whose shape shifts its chains needs about one refused link for each
// pixel of that separation.
inline constexpr int kRoomForFreePairs = 3;

// Puts the links of row y, given along the row, in the order to join them. background_px: the
// background's separation.
void OrderWrappedLinks(std::vector<WrappedLink>& links, int background_px, int y);

}  // namespace dotveil
