// The links of one row of a linked stereogram. Every visible point at x with separation s asks
// that the pixels left = x - s/2 and right = left + s be equal. With an odd s the extra pixel
// goes to the same side all along a row, left on odd rows and right on even ones: the same side
// keeps every pixel of a flat stretch linked (alternating by x would give two neighbouring
// points the same pair and leave every second pixel free), the alternation between rows keeps
// the picture from leaning to one side. The links are kept as chains: each
// pixel points at the next pixel to its right in its group of equal pixels, or at itself as the
// group's rightmost; a new link meeting a chain walks it, so every pixel ends in one group.
// A row that wraps round (a picture to be placed beside itself) links across its ends instead,
// and sees the depths of its other end beyond each end; its groups are kept as a union of sets
// that keeps the chains apart where a shape shifts their step (wrapped_groups.h).
#pragma once

#include <span>
#include <vector>

#include "sirds/stereo_geometry.h"
#include "sirds/wrapped_groups.h"

namespace dotveil {

class RowLinker {
 public:
  RowLinker(int width_px, const StereoGeometry& geometry, bool wraps = false);

  // The links of row y of a map's depths (width_px of them): for every x, the partner to its
  // right, or x itself. Valid until the next call. Not for a row that wraps.
  std::span<const int> Link(std::span<const double> depths, int y);
  // The groups of equal pixels of row y: for every x, one pixel of its group, the same for all
  // of them. Valid until the next call.
  std::span<const int> LinkGroups(std::span<const double> depths, int y);

 private:
  // The depth the lines of sight from a point at drawn depth z rise by for every pixel they move
  // away from it.
  double RiseOfLinesOfSight(double z) const;
  // Whether the point at x of the row's drawn depths is seen by both eyes: no nearer surface
  // crosses either line of sight between the picture and the point. rise: that of the point.
  bool SeenByBothEyes(int x, double rise) const;
  // nearest_[x]: the largest drawn depth within reach of x's lines of sight, x - reach..x + reach.
  void FindNearestAround();
  void Join(int left, int right);
  // The drawn depths of the row, and around it as far as the lines of sight reach.
  void SetDrawnDepths(std::span<const double> depths);
  // Calls join(left, right) for every pair of pixels the row's visible points ask to be equal.
  template <class JoinPair>
  void ForEachLink(int y, JoinPair join);

  // The row's depth at x as drawn (turned round for crossed eyes), x from -reach to
  // width + reach - 1.
  double& Drawn(int x) { return padded_[static_cast<std::size_t>(x + reach_)]; }
  double Drawn(int x) const { return padded_[static_cast<std::size_t>(x + reach_)]; }

  int width_px_;
  StereoGeometry geometry_;
  bool wraps_;
  int reach_;  // the farthest a line of sight passes from its point, in pixels
  std::size_t window_;
  // The drawn depths with reach depths below the far plane before them, and as many or more after.
  std::vector<double> padded_;
  std::vector<double> nearest_;
  std::vector<double> block_prefix_;  // scratch of FindNearestAround
  std::vector<double> block_suffix_;
  std::vector<int> same_;
  std::vector<int> groups_;
  // A row that wraps round: its links, and the groups they join.
  std::vector<WrappedLink> links_;
  WrappedGroups wrapped_;
};

// Colours one row from the right: a linked pixel takes its partner's colour, a free pixel the
// fresh colour at its place.
template <class Pixel>
void ColourRow(std::span<const int> same, std::span<const Pixel> fresh, std::span<Pixel> out) {
  for (std::size_t x = out.size(); x-- > 0;) {
    const auto partner = static_cast<std::size_t>(same[x]);
    out[x] = partner == x ? fresh[x] : out[partner];
  }
}

}  // namespace dotveil
