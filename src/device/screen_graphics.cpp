// Lines, boxes and circles, clipped to the screen. Coordinates are widened to 64 bits so that
// any int argument is safe; only the part of a figure on the screen costs time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "device/midpoint_circle.h"
#include "device/rounding.h"
#include "device/screen.h"

namespace dotveil {

void Screen::PlotClipped(std::int64_t x, std::int64_t y, std::uint8_t colour) {
  if (x < 0 || y < 0 || x >= geometry_.width_px || y >= geometry_.height_px) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(geometry_.width_px) +
          static_cast<std::size_t>(x)] = colour;
}

namespace {

// Fills a run of pixels with one colour. Short runs are stored a byte or a word at a time, the
// last word overlapping the one before: the small boxes of the patterns would cost a call of the
// library's fill per row otherwise, which pays only on long runs.
void FillRun(std::uint8_t* run, std::size_t count, std::uint8_t colour) {
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  constexpr std::size_t kLongRun = 64;
  if (count >= kLongRun) {
    std::memset(run, colour, count);
    return;
  }
  if (count < kWord) {
    for (std::size_t i = 0; i < count; ++i) run[i] = colour;
    return;
  }
  const std::uint64_t word = colour * std::uint64_t{0x0101010101010101};
  for (std::size_t i = 0; i + kWord < count; i += kWord) std::memcpy(run + i, &word, kWord);
  std::memcpy(run + count - kWord, &word, kWord);
}

}  // namespace

void Screen::FillRectangle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                           std::uint8_t colour) {
  const std::int64_t left = std::max<std::int64_t>(std::min(x1, x2), 0);
  const std::int64_t right = std::min<std::int64_t>(std::max(x1, x2), geometry_.width_px - 1);
  const std::int64_t top = std::max<std::int64_t>(std::min(y1, y2), 0);
  const std::int64_t bottom = std::min<std::int64_t>(std::max(y1, y2), geometry_.height_px - 1);
  if (left > right || top > bottom) return;
  const auto width = static_cast<std::size_t>(geometry_.width_px);
  const auto count = static_cast<std::size_t>(right - left + 1);
  for (std::int64_t y = top; y <= bottom; ++y)
    FillRun(pixels_.data() + static_cast<std::size_t>(y) * width + static_cast<std::size_t>(left),
            count, colour);
}

void Screen::DrawSegment(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                         std::uint8_t colour) {
  // One pixel per step along the longer axis; at step k the other coordinate is k x m / n of
  // the way, rounded (Bresenham's line). Steps whose long-axis coordinate is off the screen are
  // skipped without being visited.
  const std::int64_t dx = x2 - x1, dy = y2 - y1;
  const bool along_x = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const std::int64_t major_delta = along_x ? dx : dy, minor_delta = along_x ? dy : dx;
  const std::int64_t major_start = along_x ? x1 : y1, minor_start = along_x ? y1 : x1;
  const std::int64_t n = major_delta < 0 ? -major_delta : major_delta;
  const std::int64_t m = minor_delta < 0 ? -minor_delta : minor_delta;
  const std::int64_t major_step = major_delta < 0 ? -1 : 1, minor_step = minor_delta < 0 ? -1 : 1;
  const std::int64_t extent = along_x ? geometry_.width_px : geometry_.height_px;

  std::int64_t first = 0, last = n;
  if (major_step > 0) {
    first = std::max<std::int64_t>(first, -major_start);
    last = std::min<std::int64_t>(last, extent - 1 - major_start);
  } else {
    first = std::max<std::int64_t>(first, major_start - (extent - 1));
    last = std::min<std::int64_t>(last, major_start);
  }
  __extension__ using Wide = __int128;  // k x m needs up to 66 bits for far-off end points
  for (std::int64_t k = first; k <= last; ++k) {
    const auto offset = n ? static_cast<std::int64_t>((2 * static_cast<Wide>(k) * m + n) /
                                                      (2 * static_cast<Wide>(n)))
                          : 0;
    const std::int64_t major = major_start + major_step * k;
    const std::int64_t minor = minor_start + minor_step * offset;
    if (along_x)
      PlotClipped(major, minor, colour);
    else
      PlotClipped(minor, major, colour);
  }
}

void Screen::DrawLine(int x1, int y1, int x2, int y2, int colour, LineShape shape) {
  RequireGraphicsMode();
  const std::uint8_t c = DrawingColour(colour);
  switch (shape) {
    case LineShape::Line:
      DrawSegment(x1, y1, x2, y2, c);
      break;
    case LineShape::Box:
      FillRectangle(x1, y1, x2, y1, c);
      FillRectangle(x1, y2, x2, y2, c);
      FillRectangle(x1, y1, x1, y2, c);
      FillRectangle(x2, y1, x2, y2, c);
      break;
    case LineShape::FilledBox:
      FillRectangle(x1, y1, x2, y2, c);
      break;
    default:
      throw DeviceError(error_number::kIllegalCall);
  }
  dirty_ = true;
}

void Screen::DrawCircle(int x, int y, double radius, int colour) {
  RequireGraphicsMode();
  const std::uint8_t c = DrawingColour(colour);
  const double rounded = RoundHalfEven(radius);
  if (!(rounded >= 0)) return;
  // A ring that cannot touch the screen is skipped: this also bounds the radius.
  const double nearest_dx = std::max({0.0, -double(x), double(x) - (geometry_.width_px - 1)});
  const double nearest_dy = std::max({0.0, -double(y), double(y) - (geometry_.height_px - 1)});
  const double farthest_dx =
      std::max(std::abs(double(x)), std::abs(double(x) - geometry_.width_px));
  const double farthest_dy =
      std::max(std::abs(double(y)), std::abs(double(y) - geometry_.height_px));
  // The distances are only worked out where the sum or the larger of the two offsets does not
  // decide already: a distance is never more than the sum and never less than the larger.
  const bool ring_too_small = rounded + 1 < nearest_dx + nearest_dy &&
                              rounded + 1 < std::hypot(nearest_dx, nearest_dy);
  const bool ring_too_large = rounded - 1 > std::max(farthest_dx, farthest_dy) &&
                              rounded - 1 > std::hypot(farthest_dx, farthest_dy);
  if (ring_too_small || ring_too_large) return;

  const auto r = static_cast<std::int64_t>(rounded);
  const std::int64_t width = geometry_.width_px;
  if (x - r >= 0 && y - r >= 0 && x + r < width && y + r < geometry_.height_px) {
    // Wholly on the screen: every point is stored without a test.
    std::uint8_t* centre = pixels_.data() + y * width + x;
    ForEachMidpointCirclePoint(r, [&](std::int64_t dx, std::int64_t dy) {
      centre[dy * width + dx] = c;
    });
  } else {
    ForEachMidpointCirclePoint(r, [&](std::int64_t dx, std::int64_t dy) {
      PlotClipped(x + dx, y + dy, c);
    });
  }
  dirty_ = true;
}

}  // namespace dotveil
