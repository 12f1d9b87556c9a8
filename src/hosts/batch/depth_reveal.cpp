/*
 * Decodes a stereogram over the separations its geometry allows, then maps each one to a grey
 * level, and words the result as one line of text. The share of undecoded pixels travels with the
 * picture into that line.
 */
#include "hosts/batch/depth_reveal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dotveil {

std::uint8_t RevealedGrey(const StereoGeometry& geometry, int separation) {
  // Tested first because 0 marks a failed match, not a distance; the clamp below would otherwise
  // give it a plane's grey.
  if (separation == 0) return kRevealedNoneGrey;
  const double z = std::clamp(geometry.DepthOfSeparation(separation), 0.0, 1.0);
  // Stays within 64..255, so it fits a byte: z = 0.5 gives 159.5, rounded to 160.
  return static_cast<std::uint8_t>(
      std::lround(kRevealedFarGrey + z * (kRevealedNearGrey - kRevealedFarGrey)));
}

RevealedDepth RevealDepth(const ColourGrid& stereogram, const StereoGeometry& geometry) {
  const SeparationGrid separations = DecodeSeparations(stereogram, SearchRangeOf(geometry));
  RevealedDepth revealed;
  revealed.width_px = stereogram.width_px;
  revealed.height_px = stereogram.height_px;
  revealed.levels.reserve(separations.values.size());
  for (int y = 0; y < separations.height_px; ++y)
    for (int x = 0; x < separations.width_px; ++x)
      revealed.levels.push_back(RevealedGrey(geometry, separations.at(x, y)));
  revealed.none_found_share = NoneFoundShare(separations);
  return revealed;
}

std::string DescribeReveal(const std::string& stereogram, const std::string& output,
                           const SeparationRange& range, const RevealedDepth& revealed) {
  // Holds the numbers alone; the names are joined as strings, so a long path is not cut off.
  char numbers[160];
  std::snprintf(numbers, sizeof numbers,
                ": separations %d to %d pixels tried, none found at %.1f%% of the pixels (black)",
                range.shortest, range.longest, 100.0 * revealed.none_found_share);
  return stereogram + " -> " + output + numbers;
}

}  // namespace dotveil
