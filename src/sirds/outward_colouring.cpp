/*
 * Settles, for one row, which pixel of each linked group decides its colour and which texture
 * column every pixel shows. FindAnchors goes first and picks the group's pixel nearest the middle;
 * TextureColumns relies on those anchors and spreads columns outward from the middle. Both reuse
 * the same buffers, so the span TextureColumns returns holds only until its next call.
 */
#include "sirds/outward_colouring.h"

#include <algorithm>
#include <limits>

namespace dotveil {

OutwardColouring::OutwardColouring(int width_px)
    : width_px_(width_px),
      middle_(width_px / 2),
      anchor_of_(static_cast<std::size_t>(width_px)),
      anchor_place_(static_cast<std::size_t>(width_px)),
      pixel_columns_(static_cast<std::size_t>(width_px)),
      column_known_(static_cast<std::size_t>(width_px)) {
  anchors_.reserve(static_cast<std::size_t>(width_px));
  anchor_columns_.reserve(static_cast<std::size_t>(width_px));
}

// Numbers the pixels by distance from the middle, right side first, without ties: in a row of 8,
// pixels 4, 3, 5, 2 get places 0, 1, 2, 3 and pixel 0 gets 7.
int OutwardColouring::OutwardPlace(int x) const {
  return x >= middle_ ? 2 * (x - middle_) : 2 * (middle_ - 1 - x) + 1;
}

void OutwardColouring::FindAnchors(std::span<const int> groups) {
  const auto width = static_cast<std::size_t>(width_px_);
  std::fill(anchor_place_.begin(), anchor_place_.end(), std::numeric_limits<int>::max());
  for (std::size_t x = 0; x < width; ++x) {
    const auto group = static_cast<std::size_t>(groups[x]);
    const int place = OutwardPlace(static_cast<int>(x));
    if (place < anchor_place_[group]) {
      anchor_place_[group] = place;
      anchor_of_[group] = static_cast<int>(x);
    }
  }
  anchors_.clear();
  for (std::size_t x = 0; x < width; ++x) {
    // Reading and writing the same array works when a group's number is one of its own pixels:
    // that slot is then rewritten with the value it already holds.
    anchor_of_[x] = anchor_of_[static_cast<std::size_t>(groups[x])];
    if (anchor_of_[x] == static_cast<int>(x)) anchors_.push_back(static_cast<int>(x));
  }
}

std::span<const std::int64_t> OutwardColouring::TextureColumns(
    std::span<const double> drawn_depths) {
  std::fill(column_known_.begin(), column_known_.end(), 0);
  const auto column_of = [this](int x) {
    return pixel_columns_[static_cast<std::size_t>(anchor_of_[static_cast<std::size_t>(x)])];
  };
  // Outward from the middle, every pixel's neighbour toward the middle comes before it, and so
  // does every group's anchor before the group's other pixels.
  for (int place = 0; place < width_px_; ++place) {
    const int x = place % 2 == 0 ? middle_ + place / 2 : middle_ - 1 - place / 2;
    const auto at = static_cast<std::size_t>(x);
    if (column_known_[at]) continue;
    const int anchor = anchor_of_[at];
    if (anchor != x) {
      pixel_columns_[at] = column_of(anchor);
    } else if (x == middle_) {
      pixel_columns_[at] = x;
    } else {
      // A run of anchors side by side, from x outward, continues the texture of the neighbour
      // before it (toward the middle) or of the one after it, where that is farther and its
      // column already known.
      const int step = x > middle_ ? 1 : -1;
      int last = x;
      while (last + step >= 0 && last + step < width_px_ &&
             anchor_of_[static_cast<std::size_t>(last + step)] == last + step)
        last += step;
      const int inner = x - step, outer = last + step;
      // The outer neighbour counts only if its group's anchor has an earlier place, because only
      // then is its column settled.
      const bool outer_farther =
          outer >= 0 && outer < width_px_ &&
          OutwardPlace(anchor_of_[static_cast<std::size_t>(outer)]) < place &&
          drawn_depths[static_cast<std::size_t>(outer)] <
              drawn_depths[static_cast<std::size_t>(inner)];
      const int from = outer_farther ? outer : inner;
      const std::int64_t from_column = column_of(from);
      for (int k = x;; k += step) {
        // For a run of 5 and 6, continuing from pixel 4 at column 4 gives columns 5 and 6;
        // continuing from pixel 7 at column 3 gives 1 and 2.
        pixel_columns_[static_cast<std::size_t>(k)] = from_column + (k - from);
        column_known_[static_cast<std::size_t>(k)] = 1;
        if (k == last) break;
      }
    }
    column_known_[at] = 1;
  }
  anchor_columns_.clear();
  for (const int anchor : anchors_)
    anchor_columns_.push_back(pixel_columns_[static_cast<std::size_t>(anchor)]);
  return anchor_columns_;
}

}  // namespace dotveil
