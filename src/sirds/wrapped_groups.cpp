#include "sirds/wrapped_groups.h"

#include <algorithm>

namespace dotveil {

WrappedGroups::WrappedGroups(int width_px)
    : width_px_(width_px),
      first_(static_cast<std::size_t>(width_px)),
      last_(static_cast<std::size_t>(width_px)),
      repeats_(static_cast<std::size_t>(width_px)),
      size_(static_cast<std::size_t>(width_px)) {
  Clear();
}

void WrappedGroups::Clear() {
  places_.Clear(width_px_);
  std::fill(first_.begin(), first_.end(), 0);
  std::fill(last_.begin(), last_.end(), 0);
  std::fill(repeats_.begin(), repeats_.end(), 0);
  std::fill(size_.begin(), size_.end(), 1);
}

bool WrappedGroups::Join(const WrappedLink& link) {
  const OffsetUnion::Member a = places_.Find(link.left), b = places_.Find(link.right);
  const auto ra = static_cast<std::size_t>(a.root), rb = static_cast<std::size_t>(b.root);
  // Places unrolled, each in the frame of its root, the root at its own pixel.
  const std::int64_t at_a = a.root + a.offset, at_b = b.root + b.offset;
  const std::int64_t s = link.separation;
  if (ra == rb) {
    // A group that does not repeat lies within a width, so the link either agrees with where its
    // pixels lie or reaches once round the row and back in step: the group repeats with the row.
    if (at_b - at_a != s) repeats_[ra] = 1;
    return true;
  }
  // b's frame moved onto a's: b's place there is a's place plus s.
  const std::int64_t shift = at_a + s - at_b;
  const std::int64_t first = std::min(first_[ra], first_[rb] + b.root - a.root + shift);
  const std::int64_t last = std::max(last_[ra], last_[rb] + b.root - a.root + shift);
  const bool repeats = repeats_[ra] || repeats_[rb];
  if (!repeats && last - first >= width_px_) return false;
  // The smaller group goes under the larger one's root; b's root lies at b.root + shift in a's
  // frame, a's root at a.root - shift in b's.
  const bool under_a = size_[ra] >= size_[rb];
  const std::size_t root = under_a ? ra : rb, child = under_a ? rb : ra;
  const std::int64_t child_from_root = under_a ? b.root + shift - a.root : a.root - shift - b.root;
  places_.Attach(static_cast<int>(child), static_cast<int>(root), child_from_root);
  first_[root] = under_a ? first : first + a.root - b.root - shift;
  last_[root] = under_a ? last : last + a.root - b.root - shift;
  repeats_[root] = repeats ? 1 : 0;
  size_[root] += size_[child];
  return true;
}

int WrappedGroups::Group(int x) { return places_.Find(x).root; }

}  // namespace dotveil
