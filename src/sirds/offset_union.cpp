/*
 * Keeps sets as trees of parent links, each link carrying an offset, and adds the offsets up on
 * the way to the root.
 */
#include "sirds/offset_union.h"

#include <algorithm>
#include <numeric>

namespace dotveil {

void OffsetUnion::Clear(int size) {
  parent_.resize(static_cast<std::size_t>(size));
  offset_.assign(static_cast<std::size_t>(size), 0);
  std::iota(parent_.begin(), parent_.end(), 0);
}

// If 5 hangs under 3 with offset 2, and 3 under root 0 with offset 4, Find(5) gives root 0 and
// offset 6. The second walk then stores 6 for 5 and 6 - 2 = 4 for 3.
OffsetUnion::Member OffsetUnion::Find(int x) {
  int root = x;
  std::int64_t to_root = 0;
  while (parent_[static_cast<std::size_t>(root)] != root) {
    to_root += offset_[static_cast<std::size_t>(root)];
    root = parent_[static_cast<std::size_t>(root)];
  }
  // Every member on the way now points at the root, with its whole offset from it.
  std::int64_t left = to_root;
  for (int k = x; k != root;) {
    const auto at = static_cast<std::size_t>(k);
    const int next = parent_[at];
    const std::int64_t step = offset_[at];
    parent_[at] = root;
    offset_[at] = left;
    left -= step;
    k = next;
  }
  return {root, to_root};
}

void OffsetUnion::Attach(int child, int parent, std::int64_t child_offset) {
  parent_[static_cast<std::size_t>(child)] = parent;
  offset_[static_cast<std::size_t>(child)] = child_offset;
}

}  // namespace dotveil
