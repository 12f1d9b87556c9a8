// Hidden text as a depth field: the words in the program's own 8 x 16 font, wrapped into lines and
// scaled up evenly to fill most of the part of the picture where depth can show (its width less the
// far plane's separation, which the two edges cannot link), centred, as a plane at depth 0.4 over
// the far plane at depth 0: it stands out clearly (9 pixels nearer than the far plane at the
// default geometry), and the stretches beside the letters that one eye cannot see stay less than
// half as wide as beside a plane at full depth, so the letters' shapes come out whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "linked/linked_render.h"
#include "sirds/depth_field.h"

namespace dotveil {

// The share of the usable width, and of the height, the text may take at most.
inline constexpr double kHiddenTextWidthShare = 0.9;
inline constexpr double kHiddenTextHeightShare = 0.6;
inline constexpr double kHiddenTextDepth = 0.4;

// The code page 437 characters the text is drawn with: empty when none of it can be drawn.
std::string HiddenTextCharacters(std::string_view utf8_text);

// The words wrapped into the lines that make the letters largest: fewer lines give longer ones,
// narrowed to the width; more lines give shorter ones, each as high as the height allows.
std::vector<std::string> HiddenTextLines(const std::string& characters, const PictureSize& size,
                                         int far_separation_px);

// The lines, each centred, one below the other, the block centred.
DepthField HiddenTextDepth(const std::string& characters, const PictureSize& size,
                           int far_separation_px);

}  // namespace dotveil
