// The colours of a row's groups of equal pixels chosen outward from the middle column, both ways:
// each group takes its colour at its pixel nearest the middle (its anchor), so the texture's
// squeeze by the shapes is shared out to both sides instead of piling up on one, and the middle,
// where people look, keeps the texture's own scale. A texture's column at an anchor continues the
// texture of one of its neighbours (one column on from it), so where links break, at hidden
// points and where chains start, the texture runs on without a seam: a run of anchors side by
// side continues the neighbour before it toward the middle, or the one after it where that is
// farther and already coloured, as points hidden behind a nearer surface continue the farther
// surface they lie on.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace dotveil {

class OutwardColouring {
 public:
  explicit OutwardColouring(int width_px);

  // Takes the row's groups (for every x one pixel of its group, the same for all of them).
  void FindAnchors(std::span<const int> groups);
  // The anchors, in increasing order.
  std::span<const int> anchors() const { return anchors_; }
  // The texture column each anchor takes, in the order of anchors(): the middle column's own,
  // and one on from a neighbour for every other. drawn_depths: the row's depths as drawn.
  std::span<const std::int64_t> TextureColumns(std::span<const double> drawn_depths);

  // Every pixel takes the colour fresh holds at its group's anchor.
  template <class Pixel>
  void Colour(std::span<const Pixel> fresh, std::span<Pixel> out) const {
    for (std::size_t x = 0; x < out.size(); ++x)
      out[x] = fresh[static_cast<std::size_t>(anchor_of_[x])];
  }

 private:
  // Pixel x's place in the order outward from the middle: the middle 0, the one left of it 1,
  // the one right of it 2, and so on.
  int OutwardPlace(int x) const;

  int width_px_;
  int middle_;
  std::vector<int> anchor_of_;     // for every x, its group's anchor
  std::vector<int> anchor_place_;  // for every group's pixel standing for it, the anchor's place
  std::vector<int> anchors_;
  std::vector<std::int64_t> pixel_columns_;  // the texture column of every pixel
  std::vector<std::uint8_t> column_known_;
  std::vector<std::int64_t> anchor_columns_;
};

}  // namespace dotveil
