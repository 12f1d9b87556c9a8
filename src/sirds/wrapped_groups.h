// The groups of equal pixels of a row that wraps round, as in a picture placed beside itself: a
// link asks that two pixels be equal, the right one s pixels right of the left one when the row
// is unrolled (so across the join when they run past the end). Each group keeps where its pixels
// lie unrolled. A group that reaches once round the row and back onto itself in step is a chain
// that repeats with the row, as the far plane's chains do. A link that would stretch a group that
// does not repeat over a whole width is refused: a shape that shifts the step of the row's chains
// brings them round out of step, onto their neighbours, and joining them would make the whole
// row one colour, losing the shape. Each refused link leaves one free pair, as the start of a
// chain does.
#pragma once

#include <cstdint>
#include <vector>

#include "sirds/offset_union.h"

namespace dotveil {

// A link of a row that wraps round: left and right are pixels of the row, right lying separation
// pixels right of left when the row is unrolled.
struct WrappedLink {
  int left;
  int right;
  int separation;
};

class WrappedGroups {
 public:
  explicit WrappedGroups(int width_px);

  // Every pixel on its own.
  void Clear();
  // Joins the groups of the link's two pixels, unless that is refused. Returns whether they are
  // joined.
  bool Join(const WrappedLink& link);
  // One pixel of x's group, the same for all of them.
  int Group(int x);

 private:
  int width_px_;
  // Every pixel's place unrolled less its root's, a root standing at its own place.
  OffsetUnion places_;
  // For every root: the first and last place of its group, from the root's own place, and
  // whether it repeats with the row.
  std::vector<std::int64_t> first_;
  std::vector<std::int64_t> last_;
  std::vector<std::uint8_t> repeats_;
  std::vector<int> size_;
};

}  // namespace dotveil
