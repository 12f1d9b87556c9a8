#include "sirds/wrapped_groups.h"

#include <algorithm>
#include <numeric>

namespace dotveil {

WrappedGroups::WrappedGroups(int width_px)
    : width_px_(width_px),
      parent_(static_cast<std::size_t>(width_px)),
      offset_(static_cast<std::size_t>(width_px)),
      first_(static_cast<std::size_t>(width_px)),
      last_(static_cast<std::size_t>(width_px)),
      repeats_(static_cast<std::size_t>(width_px)),
      size_(static_cast<std::size_t>(width_px)) {
  Clear();
}

void WrappedGroups::Clear() {
  std::iota(parent_.begin(), parent_.end(), 0);
  std::fill(offset_.begin(), offset_.end(), 0);
  std::iota(first_.begin(), first_.end(), 0);
  std::iota(last_.begin(), last_.end(), 0);
  std::fill(repeats_.begin(), repeats_.end(), 0);
  std::fill(size_.begin(), size_.end(), 1);
}

WrappedGroups::Place WrappedGroups::Find(int x) {
  // The path to the root, then every pixel on it pointed at the root, offsets summed.
  int root = x;
  std::int64_t to_root = 0;
  while (parent_[static_cast<std::size_t>(root)] != root) {
    to_root += offset_[static_cast<std::size_t>(root)];
    root = parent_[static_cast<std::size_t>(root)];
  }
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
  return {root, root + to_root};
}

bool WrappedGroups::Join(const WrappedLink& link) {
  const Place pa = Find(link.left), pb = Find(link.right);
  const std::int64_t s = link.separation;
  const auto ra = static_cast<std::size_t>(pa.root), rb = static_cast<std::size_t>(pb.root);
  const std::int64_t width = width_px_;
  if (ra == rb) {
    // A group that does not repeat lies within a width, so the link either agrees with where its
    // pixels lie or reaches once round the row and back in step: the group repeats with the row.
    if (pb.at - pa.at != s) repeats_[ra] = 1;
    return true;
  }
  // b's frame moved onto a's: b's place there is a's place plus s.
  const std::int64_t shift = pa.at + s - pb.at;
  const std::int64_t first = std::min(first_[ra], first_[rb] + shift);
  const std::int64_t last = std::max(last_[ra], last_[rb] + shift);
  const bool repeats = repeats_[ra] || repeats_[rb];
  if (!repeats && last - first >= width) return false;
  // The smaller group goes under the larger one's root.
  std::size_t root = ra, child = rb;
  std::int64_t child_shift = shift;  // the child's root's place less the root's, in one frame
  if (size_[ra] < size_[rb]) {
    std::swap(root, child);
    child_shift = -shift;
  }
  const std::int64_t root_first = root == ra ? first : first - shift;
  const std::int64_t root_last = root == ra ? last : last - shift;
  parent_[child] = static_cast<int>(root);
  offset_[child] = static_cast<std::int64_t>(child) + child_shift - static_cast<std::int64_t>(root);
  first_[root] = root_first;
  last_[root] = root_last;
  repeats_[root] = repeats ? 1 : 0;
  size_[root] += size_[child];
  return true;
}

int WrappedGroups::Group(int x) { return Find(x).root; }

}  // namespace dotveil
