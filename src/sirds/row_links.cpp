#include "sirds/row_links.h"

#include <numeric>

namespace dotveil {

RowLinker::RowLinker(int width_px, const StereoGeometry& geometry)
    : width_px_(width_px),
      geometry_(geometry),
      drawn_(static_cast<std::size_t>(width_px)),
      same_(static_cast<std::size_t>(width_px)) {}

bool RowLinker::SeenByBothEyes(std::span<const double> drawn, int x) const {
  const double mu = geometry_.depth_of_field();
  const double z = drawn[static_cast<std::size_t>(x)];
  // The lines of sight rise by this much depth for every pixel they move away from x.
  const double rise = 2.0 * (2.0 - mu * z) / (mu * geometry_.eye_separation_px());
  const int width = static_cast<int>(drawn.size());
  for (int t = 1;; ++t) {
    const double zt = z + rise * t;
    if (zt >= 1.0 || x - t < 0 || x + t >= width) return true;
    if (drawn[static_cast<std::size_t>(x - t)] >= zt || drawn[static_cast<std::size_t>(x + t)] >= zt)
      return false;
  }
}

void RowLinker::Join(int left, int right) {
  // Walks left's chain until it reaches right or passes it, keeping left < right.
  for (int k = same_[static_cast<std::size_t>(left)]; k != left && k != right;
       k = same_[static_cast<std::size_t>(left)]) {
    if (k < right) {
      left = k;
    } else {
      left = right;
      right = k;
    }
  }
  same_[static_cast<std::size_t>(left)] = right;
}

std::span<const int> RowLinker::Link(std::span<const double> depths, int y) {
  std::iota(same_.begin(), same_.end(), 0);
  for (int x = 0; x < width_px_; ++x)
    drawn_[static_cast<std::size_t>(x)] = geometry_.DrawnDepth(depths[static_cast<std::size_t>(x)]);
  for (int x = 0; x < width_px_; ++x) {
    const int s = geometry_.SeparationAtDrawnDepth(drawn_[static_cast<std::size_t>(x)]);
    const int left = x - (s + (s & y & 1)) / 2;
    const int right = left + s;
    if (s < 1 || left < 0 || right >= width_px_) continue;
    if (!SeenByBothEyes(drawn_, x)) continue;
    Join(left, right);
  }
  return same_;
}

}  // namespace dotveil
