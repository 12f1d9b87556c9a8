/*
 * Finds the box around all differing pixels in one pass over the rows, comparing each row from
 * both ends.
 */
#include "animation/changed_rect.h"

#include <algorithm>
#include <span>

#include "animation/frame_rows.h"

namespace dotveil {

std::optional<PixelRect> ChangedRect(const RgbFrame& before, const RgbFrame& after) {
  int top = -1;
  int bottom = -1;
  int left = after.width_px;
  int right = -1;
  for (int y = 0; y < after.height_px; ++y) {
    const std::span<const Rgb8> old_row = FrameRow(before, y);
    const std::span<const Rgb8> new_row = FrameRow(after, y);
    // Reads old_row as far as new_row goes, so both frames must have one size.
    const auto first = std::mismatch(new_row.begin(), new_row.end(), old_row.begin());
    if (first.first == new_row.end()) continue;
    const auto last = std::mismatch(new_row.rbegin(), new_row.rend(), old_row.rbegin());
    if (top < 0) top = y;
    bottom = y;
    left = std::min(left, static_cast<int>(first.first - new_row.begin()));
    // In a row of 10 where pixels 3 and 7 differ, the reverse search stops 8 short of rend, giving
    // right 7 and a width of 5.
    right = std::max(right, static_cast<int>(new_row.rend() - last.first) - 1);
  }
  if (top < 0) return std::nullopt;
  return PixelRect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace dotveil
