/*
 * Colours are decoded into separations, and each separation becomes a grey by way of a depth
 * between 0 and 1. The geometry given is tried first; when it leaves too many pixels undecoded, a
 * second decoding over the classic range competes with it, and the one with fewer undecoded pixels
 * is kept. The result carries the range and kind it was decoded with, which DescribeReveal puts
 * into words.
 */
#include "linked/depth_reveal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <locale>
#include <sstream>

#include "classic/depth_recovery.h"
#include "pattern/pattern_generators.h"

namespace dotveil {

namespace {

std::uint8_t GreyOfDepth(double z) {
  // Depth 0 gives 64 and depth 1 gives 255; 0.5 gives 64 + 95.5 = 159.5, rounded to 160. The clamp
  // keeps the sum inside a byte.
  return static_cast<std::uint8_t>(std::lround(
      kRevealedFarGrey + std::clamp(z, 0.0, 1.0) * (kRevealedNearGrey - kRevealedFarGrey)));
}

template <class GreyOf>
RevealedDepth Revealed(const ColourGrid& stereogram, SeparationRange range, GreyOf grey_of) {
  const SeparationGrid separations = DecodeSeparations(stereogram, range);
  RevealedDepth revealed;
  revealed.width_px = stereogram.width_px;
  revealed.height_px = stereogram.height_px;
  revealed.range = range;
  revealed.levels.reserve(separations.values.size());
  for (const std::int32_t separation : separations.values)
    revealed.levels.push_back(separation == 0 ? kRevealedNoneGrey : grey_of(separation));
  revealed.none_found_share = NoneFoundShare(separations);
  return revealed;
}

}  // namespace

SeparationRange ClassicSeparationRange() {
  // The ends change places: the greatest depth is taken off the strip's width for the shortest
  // separation, the least depth for the longest.
  const DepthRecoveryOptions classic;
  return {kPatternStripWidthPx - classic.max_depth, kPatternStripWidthPx - classic.min_depth};
}

std::uint8_t RevealedGrey(const StereoGeometry& geometry, int separation) {
  if (separation == 0) return kRevealedNoneGrey;
  return GreyOfDepth(geometry.DepthOfSeparation(separation));
}

std::uint8_t ClassicRevealedGrey(int separation) {
  if (separation == 0) return kRevealedNoneGrey;
  const DepthRecoveryOptions classic;
  // The strip's width less the separation is the depth level again, here brought to 0 to 1 over
  // the classic levels. The cast comes before the division, which would otherwise drop the
  // fraction.
  return GreyOfDepth(static_cast<double>(kPatternStripWidthPx - separation - classic.min_depth) /
                     (classic.max_depth - classic.min_depth));
}

RevealedDepth RevealDepth(const ColourGrid& stereogram, const StereoGeometry& geometry) {
  RevealedDepth linked = Revealed(stereogram, SearchRangeOf(geometry), [&](int separation) {
    return RevealedGrey(geometry, separation);
  });
  const SeparationRange classic_range = ClassicSeparationRange();
  // A picture narrower than two strips holds no repeat of the classic drawing to find.
  if (linked.none_found_share <= kClassicTriedAboveNoneShare ||
      stereogram.width_px < 2 * kPatternStripWidthPx)
    return linked;
  RevealedDepth classic = Revealed(stereogram, classic_range, ClassicRevealedGrey);
  // On a tie the linked reading stays, so the classic one must find strictly more to replace it.
  if (classic.none_found_share >= linked.none_found_share) return linked;
  classic.classic = true;
  return classic;
}

std::string DescribeReveal(const std::string& stereogram, const std::string& output,
                           const RevealedDepth& revealed) {
  // The buffer holds the numbers only; the two names, of any length, are joined on outside it.
  char numbers[200];
  std::snprintf(numbers, sizeof numbers,
                ": separations %s%d to %d pixels%s tried, none found at %.1f%% of the pixels "
                "(black)",
                revealed.classic ? "of the classic drawing, " : "", revealed.range.shortest,
                revealed.range.longest, revealed.classic ? "," : "",
                100.0 * revealed.none_found_share);
  return stereogram + " -> " + output + numbers;
}

std::string DescribeFoundGeometry(const std::optional<FoundGeometry>& found) {
  if (!found)
    return "; no geometry found in the picture: the default one taken (give --dpi, --eyesep, "
           "--depth and --cross-eyed as it was drawn)";
  const StereoGeometry& geometry = found->geometry;
  std::ostringstream depth;
  // The classic locale keeps the decimal mark a point, whatever the program's locale.
  depth.imbue(std::locale::classic());
  depth << std::setprecision(3) << geometry.depth_of_field();
  return "; geometry found: the background repeats at " +
         std::to_string(found->background_separation) + " pixels, " +
         (geometry.cross_eyed() ? "cross-eyed" : "wall-eyed") + ", depth of field " + depth.str() +
         " assumed";
}

}  // namespace dotveil
