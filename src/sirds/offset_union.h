// A union of sets that keeps, for every member, where it lies from its set's root: its offset,
// a number the joins fix (a place along a row unrolled, a texture column). Finding a member
// points every member on its way straight at the root, so walks stay short.
#pragma once

#include <cstdint>
#include <vector>

namespace dotveil {

class OffsetUnion {
 public:
  struct Member {
    int root;
    std::int64_t offset;  // the member's offset less its root's
  };

  explicit OffsetUnion(int size = 0) { Clear(size); }

  // size members, each a set of its own.
  void Clear(int size);
  Member Find(int x);
  // Puts the set of root child under root parent, child's offset being child_offset more than
  // parent's. Both are roots of different sets.
  void Attach(int child, int parent, std::int64_t child_offset);

 private:
  std::vector<int> parent_;
  std::vector<std::int64_t> offset_;  // a member's offset less its parent's
};

}  // namespace dotveil
