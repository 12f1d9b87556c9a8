// The two views of a picture over its depth, row by row: each point shifted by its half of the
// disparity with a depth buffer so that the nearer point wins, then the uncovered pixels filled
// from their farther side. The pair shown side by side, as an anaglyph or as wiggle frames.
#include "animation/stereo_views.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <stdexcept>
#include <vector>

#include "animation/frame_rows.h"

namespace dotveil {
namespace {

// Below every depth a point can have: the pixel has no point yet.
constexpr double kUncovered = -std::numeric_limits<double>::infinity();
// No covered pixel on that side of a hole.
constexpr int kNoPixel = -1;

double ViewDepth(double z) {
  if (!(z >= 0.0)) return 0.0;  // below the far plane, or not a number
  return std::min(z, 1.0);
}

// How far the point at the given depth moves to the right in each view: the left view takes
// ceil(d / 2) and the right view -floor(d / 2), so that the two differ by d exactly.
struct ViewShifts {
  int left = 0;
  int right = 0;
};

ViewShifts ShiftsFor(double z, const StereoGeometry& geometry) {
  const int disparity =
      geometry.SeparationAtDrawnDepth(0.0) - geometry.SeparationAtDrawnDepth(ViewDepth(z));
  const int right_half = static_cast<int>(std::floor(disparity / 2.0));
  return ViewShifts{disparity - right_half, -right_half};
}

// One row of one view. Each picture pixel lands shift[x] columns to its right; the nearer of
// two landing on one column wins. Then each column nothing landed on takes the colour of the
// nearest covered column to its left or to its right, whichever is farther (on a tie, the
// left); a row that nothing landed on keeps the picture's row.
void DrawViewRow(std::span<const Rgb8> picture, std::span<const double> depth,
                 std::span<const int> shift, std::span<Rgb8> view) {
  const int width = static_cast<int>(picture.size());
  std::vector<double> view_depth(picture.size(), kUncovered);
  for (int x = 0; x < width; ++x) {
    const int to = x + shift[x];
    if (to < 0 || to >= width) continue;
    const double z = ViewDepth(depth[x]);
    if (z <= view_depth[to]) continue;
    view_depth[to] = z;
    view[to] = picture[x];
  }
  // The nearest covered column at or left of each column.
  std::vector<int> covered_left(picture.size(), kNoPixel);
  for (int x = 0, last = kNoPixel; x < width; ++x) {
    if (view_depth[x] != kUncovered) last = x;
    covered_left[x] = last;
  }
  for (int x = width - 1, covered_right = kNoPixel; x >= 0; --x) {
    if (view_depth[x] != kUncovered) {
      covered_right = x;
      continue;
    }
    const int left = covered_left[x];
    int from = left;
    if (left == kNoPixel ||
        (covered_right != kNoPixel && view_depth[covered_right] < view_depth[left]))
      from = covered_right;
    view[x] = from == kNoPixel ? picture[x] : view[from];
  }
}

void CheckPair(const StereoPair& views) {
  if (!views.left.Whole() || !views.right.Whole() || views.left.width_px != views.right.width_px ||
      views.left.height_px != views.right.height_px)
    throw std::invalid_argument("the two stereo views are not pictures of one size");
}

}  // namespace

StereoPair MakeStereoViews(const RgbFrame& picture, const DepthField& depth,
                           const StereoGeometry& geometry) {
  if (!picture.Whole()) throw std::invalid_argument("the picture's colours do not match its size");
  if (depth.width_px() != picture.width_px || depth.height_px() != picture.height_px)
    throw std::invalid_argument("the depth map is not of the picture's size");
  StereoPair views{picture, picture};
  std::vector<int> left_shift(static_cast<std::size_t>(picture.width_px));
  std::vector<int> right_shift(left_shift.size());
  for (int y = 0; y < picture.height_px; ++y) {
    const std::span<const double> depth_row = depth.row(y);
    for (std::size_t x = 0; x < depth_row.size(); ++x) {
      const ViewShifts shifts = ShiftsFor(depth_row[x], geometry);
      left_shift[x] = shifts.left;
      right_shift[x] = shifts.right;
    }
    DrawViewRow(FrameRow(picture, y), depth_row, left_shift, FrameRow(views.left, y));
    DrawViewRow(FrameRow(picture, y), depth_row, right_shift, FrameRow(views.right, y));
  }
  return views;
}

RgbFrame SideBySide(const StereoPair& views, SideBySideOrder order) {
  CheckPair(views);
  const bool left_first = order == SideBySideOrder::kLeftViewLeft;
  const RgbFrame& first = left_first ? views.left : views.right;
  const RgbFrame& second = left_first ? views.right : views.left;
  const int width = first.width_px;
  RgbFrame both(2 * width, first.height_px);
  for (int y = 0; y < first.height_px; ++y) {
    std::ranges::copy(FrameRow(first, y), FrameRow(both, y).begin());
    std::ranges::copy(FrameRow(second, y), FrameRow(both, y).begin() + width);
  }
  return both;
}

RgbFrame Anaglyph(const StereoPair& views) {
  CheckPair(views);
  RgbFrame mixed = views.right;
  for (std::size_t i = 0; i < mixed.values.size(); ++i)
    mixed.values[i].red = views.left.values[i].red;
  return mixed;
}

void AddWiggle(FrameSink& sink, const StereoPair& views, int alternations) {
  if (alternations < 1) throw std::invalid_argument("a wiggle needs at least one alternation");
  CheckPair(views);
  for (int k = 0; k < alternations; ++k) {
    sink.Add(views.left);
    sink.Add(views.right);
  }
}

}  // namespace dotveil
