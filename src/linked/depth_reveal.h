// A stereogram's depth revealed as a grey picture of its size: the separation found at each
// pixel turned back into a depth by the geometry, near white and the far plane dark grey, so that
// the pixels where no separation is found, black, stand apart from it. A picture of the classic
// drawing repeats at 65 to 80 pixels, shorter than a linked picture's separations at any usual
// geometry; where the geometry's separations leave most of the picture undecoded, the classic
// drawing's are tried as well, and its 16 depth levels shown over the same greys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sirds/geometry_finder.h"
#include "sirds/stereo_decoder.h"
#include "sirds/stereo_geometry.h"

namespace dotveil {

inline constexpr int kRevealedFarGrey = 64;
inline constexpr int kRevealedNearGrey = 255;
inline constexpr int kRevealedNoneGrey = 0;

// Beyond this share of undecoded pixels the classic drawing's separations are tried too.
inline constexpr double kClassicTriedAboveNoneShare = 0.5;

struct RevealedDepth {
  int width_px = 0;
  int height_px = 0;
  std::vector<std::uint8_t> levels;  // grey, row by row
  double none_found_share = 0.0;     // 0 to 1
  SeparationRange range;             // the separations tried for the levels kept
  bool classic = false;              // decoded as a picture of the classic drawing
};

// The classic drawing's separations: the strip's width less each depth level.
SeparationRange ClassicSeparationRange();

// The grey level of a decoded separation (0: none found); depths beyond the near or far plane
// are taken as the plane's.
std::uint8_t RevealedGrey(const StereoGeometry& geometry, int separation);
// The same for a separation of the classic drawing's range.
std::uint8_t ClassicRevealedGrey(int separation);

RevealedDepth RevealDepth(const ColourGrid& stereogram, const StereoGeometry& geometry);

// "STEREOGRAM.png -> DEPTH.png: separations 88 to 138 pixels tried, none found at 12.3% of the
// pixels (black)"; for a classic picture "...: separations of the classic drawing, 65 to 80
// pixels, tried, none found at ...".
std::string DescribeReveal(const std::string& stereogram, const std::string& output,
                           const RevealedDepth& revealed);

// What a reveal that found its geometry says after that line: "; geometry found: the background
// repeats at 384 pixels, wall-eyed, depth of field 0.333 assumed", or that none was found and the
// defaults were taken.
std::string DescribeFoundGeometry(const std::optional<FoundGeometry>& found);

}  // namespace dotveil
