#include "sirds/row_links.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

#include "sirds/wrapped_link_order.h"

namespace dotveil {

namespace {

constexpr double kBelowFarPlane = -1.0;

}  // namespace

RowLinker::RowLinker(int width_px, const StereoGeometry& geometry, bool wraps)
    : width_px_(width_px),
      geometry_(geometry),
      wraps_(wraps),
      // A line of sight from depth 0 reaches the near plane mu E / 4 pixels from its point.
      reach_(static_cast<int>(
                 std::ceil(geometry.depth_of_field() * geometry.eye_separation_px() / 4.0)) +
             1),
      window_(static_cast<std::size_t>(2 * reach_ + 1)),
      // Whole blocks of the window's length, covering the row and reach depths on either side.
      padded_((static_cast<std::size_t>(width_px + 2 * reach_) + window_ - 1) / window_ * window_,
              kBelowFarPlane),
      nearest_(static_cast<std::size_t>(width_px)),
      block_prefix_(padded_.size()),
      block_suffix_(padded_.size()),
      same_(static_cast<std::size_t>(width_px)),
      groups_(static_cast<std::size_t>(width_px)),
      wrapped_(wraps ? width_px : 0) {}

void RowLinker::FindNearestAround() {
  // The largest value of every window of 2 reach + 1 depths, by blocks of the window's length
  // (van Herk and Gil-Werman): each window spans the end of one block and the start of the next,
  // so it is the larger of a suffix maximum and a prefix maximum. The row is padded with depths
  // below the far plane.
  const std::size_t w = window_;
  for (std::size_t start = 0; start < padded_.size(); start += w) {
    block_prefix_[start] = padded_[start];
    for (std::size_t i = start + 1; i < start + w; ++i)
      block_prefix_[i] = std::max(block_prefix_[i - 1], padded_[i]);
    block_suffix_[start + w - 1] = padded_[start + w - 1];
    for (std::size_t i = start + w - 1; i-- > start;)
      block_suffix_[i] = std::max(block_suffix_[i + 1], padded_[i]);
  }
  // Pixel x's window is padded positions x..x + 2 reach.
  for (std::size_t x = 0; x < static_cast<std::size_t>(width_px_); ++x)
    nearest_[x] = std::max(block_suffix_[x], block_prefix_[x + w - 1]);
}

double RowLinker::RiseOfLinesOfSight(double z) const {
  const double mu = geometry_.depth_of_field();
  return 2.0 * (2.0 - mu * z) / (mu * geometry_.eye_separation_px());
}

bool RowLinker::SeenByBothEyes(int x, double rise) const {
  const double z = Drawn(x);
  const double nearest = nearest_[static_cast<std::size_t>(x)];
  // Once the lines of sight pass the nearest depth around, nothing can cross them.
  for (int t = 1;; ++t) {
    const double zt = z + rise * t;
    // A row that wraps sees the depths of its other end beyond each end, as far as reach.
    const int margin = wraps_ ? reach_ : 0;
    if (zt >= 1.0 || zt > nearest || x - t < -margin || x + t >= width_px_ + margin) return true;
    if (Drawn(x - t) >= zt || Drawn(x + t) >= zt) return false;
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

void RowLinker::SetDrawnDepths(std::span<const double> depths) {
  for (int x = 0; x < width_px_; ++x)
    Drawn(x) = geometry_.DrawnDepth(depths[static_cast<std::size_t>(x)]);
  if (wraps_ && width_px_ > 0)
    for (int t = 1; t <= reach_; ++t) {
      Drawn(-t) = Drawn(((-t) % width_px_ + width_px_) % width_px_);
      Drawn(width_px_ - 1 + t) = Drawn((t - 1) % width_px_);
    }
  FindNearestAround();
}

template <class JoinPair>
void RowLinker::ForEachLink(int y, JoinPair join) {
  // Neighbouring points mostly lie at the same depth: their separation and the rise of their
  // lines of sight are worked out once.
  double last_depth = 0.0;
  int last_separation = geometry_.SeparationAtDrawnDepth(last_depth);
  double last_rise = RiseOfLinesOfSight(last_depth);
  for (int x = 0; x < width_px_; ++x) {
    const double z = Drawn(x);
    if (z != last_depth) {
      last_depth = z;
      last_separation = geometry_.SeparationAtDrawnDepth(z);
      last_rise = RiseOfLinesOfSight(z);
    }
    const int s = last_separation;
    int left = x - (s + (s & y & 1)) / 2;
    int right = left + s;
    if (s < 1 || s >= width_px_) continue;
    if (wraps_) {
      left = (left % width_px_ + width_px_) % width_px_;
      right = (right % width_px_ + width_px_) % width_px_;
    } else if (left < 0 || right >= width_px_) {
      continue;
    }
    if (!SeenByBothEyes(x, last_rise)) continue;
    join(left, right, s);
  }
}

std::span<const int> RowLinker::Link(std::span<const double> depths, int y) {
  std::iota(same_.begin(), same_.end(), 0);
  SetDrawnDepths(depths);
  ForEachLink(y, [this](int left, int right, int) { Join(left, right); });
  return same_;
}

std::span<const int> RowLinker::LinkGroups(std::span<const double> depths, int y) {
  if (!wraps_) {
    // The chains lead right to their group's rightmost pixel, which stands for the group.
    Link(depths, y);
    for (std::size_t x = same_.size(); x-- > 0;) {
      const auto partner = static_cast<std::size_t>(same_[x]);
      groups_[x] = partner == x ? static_cast<int>(x) : groups_[partner];
    }
    return groups_;
  }
  SetDrawnDepths(depths);
  links_.clear();
  ForEachLink(y, [this](int left, int right, int s) { links_.push_back({left, right, s}); });
  OrderWrappedLinks(links_, geometry_.Separation(0.0), y);
  wrapped_.Clear();
  for (const WrappedLink& link : links_) wrapped_.Join(link);
  for (int x = 0; x < width_px_; ++x) groups_[static_cast<std::size_t>(x)] = wrapped_.Group(x);
  return groups_;
}

}  // namespace dotveil
