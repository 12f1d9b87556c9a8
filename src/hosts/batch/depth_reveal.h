// A stereogram's depth revealed as a grey picture of its size: the separation found at each
// pixel turned back into a depth by the geometry, near white and the far plane dark grey, so that
// the pixels where no separation is found, black, stand apart from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sirds/stereo_decoder.h"
#include "sirds/stereo_geometry.h"

namespace dotveil {

inline constexpr int kRevealedFarGrey = 64;
inline constexpr int kRevealedNearGrey = 255;
inline constexpr int kRevealedNoneGrey = 0;

struct RevealedDepth {
  int width_px = 0;
  int height_px = 0;
  std::vector<std::uint8_t> levels;  // grey, row by row
  double none_found_share = 0.0;     // 0 to 1
};

// The grey level of a decoded separation (0: none found); depths beyond the near or far plane
// are taken as the plane's.
std::uint8_t RevealedGrey(const StereoGeometry& geometry, int separation);

RevealedDepth RevealDepth(const ColourGrid& stereogram, const StereoGeometry& geometry);

// "STEREOGRAM.png -> DEPTH.png: separations 88 to 138 pixels tried, none found at 12.3% of the
// pixels (black)".
std::string DescribeReveal(const std::string& stereogram, const std::string& output,
                           const SeparationRange& range, const RevealedDepth& revealed);

}  // namespace dotveil
