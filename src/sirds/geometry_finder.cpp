// Shares of equal pairs per separation, counted over the picture's side borders to find the
// background, and over the whole picture, on either side of it, to find which way the shapes lie.
#include "sirds/geometry_finder.h"

#include <algorithm>
#include <vector>

namespace dotveil {

namespace {

// Separations shorter than this are not taken for a background: smooth textures repeat there.
constexpr int kShortestBackground = 4;
// Each side border is this share of the width.
constexpr int kBorderShareOfWidth = 8;
// The background's share of equal pairs lies at least this far above chance...
constexpr double kMinPeakAboveChance = 0.3;
// ...and the shortest separation this close to the best share is the background: its multiples
// repeat as well.
constexpr double kPeakShare = 0.8;
// Rows skipped between the rows counted: plenty of pairs at a fraction of the work.
constexpr int kBorderRowStep = 2;
constexpr int kWholeRowStep = 4;
// The shapes' separations are looked for from half to one and a half times the background's
// (beyond, multiples of the shorter separations would count), leaving out the two next to it,
// which the background reaches with its rounding.
constexpr int kNextToBackground = 2;

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// share[s - first] for s from first to last: the share of equal pairs (x, x + s) over rows
// step apart, the left pixels taken where counts(x, s) says.
template <class Counts>
std::vector<double> SharesOf(const ColourGrid& picture, int first, int last, int row_step,
                             Counts counts) {
  std::vector<double> shares;
  for (int s = first; s <= last; ++s) {
    long equal = 0, pairs = 0;
    for (int y = 0; y < picture.height_px; y += row_step)
      for (int x = 0; x + s < picture.width_px; ++x) {
        if (!counts(x, s)) continue;
        equal += picture.at(x, y) == picture.at(x + s, y) ? 1 : 0;
        ++pairs;
      }
    shares.push_back(pairs > 0 ? static_cast<double>(equal) / static_cast<double>(pairs) : 0.0);
  }
  return shares;
}

}  // namespace

std::optional<FoundGeometry> FindGeometry(const ColourGrid& picture,
                                          double assumed_depth_of_field) {
  const int width = picture.width_px;
  const int border = std::max(1, width / kBorderShareOfWidth);
  const int longest = width - 1;
  if (!picture.Whole() || picture.height_px < 1 || longest < kShortestBackground) return {};

  // The background: pairs with a pixel in either side border.
  const std::vector<double> border_shares =
      SharesOf(picture, kShortestBackground, longest, kBorderRowStep,
               [&](int x, int s) { return x < border || x + s >= width - border; });
  const double chance = Median(border_shares);
  const double best = *std::max_element(border_shares.begin(), border_shares.end());
  if (best - chance < kMinPeakAboveChance) return {};
  int background = kShortestBackground;
  while (border_shares[static_cast<std::size_t>(background - kShortestBackground)] - chance <
         kPeakShare * (best - chance))
    ++background;

  // The shapes: pairs over the whole picture, shorter or longer than the background's.
  const int first = std::max(1, background / 2);
  const int last = std::min(longest, background + background / 2);
  const std::vector<double> shares =
      SharesOf(picture, first, last, kWholeRowStep, [](int, int) { return true; });
  const double whole_chance = Median(shares);
  double shorter = 0.0, longer = 0.0;
  for (int s = first; s <= last; ++s) {
    const double above = std::max(0.0, shares[static_cast<std::size_t>(s - first)] - whole_chance);
    if (s <= background - kNextToBackground) shorter += above;
    if (s >= background + kNextToBackground) longer += above;
  }
  const bool cross_eyed = longer > shorter;

  return FoundGeometry{
      StereoGeometry::WithBackgroundSeparation(background, assumed_depth_of_field, cross_eyed),
      background};
}

}  // namespace dotveil
