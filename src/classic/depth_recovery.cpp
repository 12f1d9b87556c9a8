// Depth recovery by repeat distance: per row and per candidate depth, which pixels equal the one
// a repeat distance to their left; a sliding window over those matches picks each point's depth.
#include "classic/depth_recovery.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "pattern/pattern_generators.h"

namespace dotveil {

namespace {

constexpr int kStrip = kPatternStripWidthPx;

// Prefix sums of "pixel j equals pixel j - distance" along one row: matches[j + 1] - matches[i]
// counts the matches among pixels i..j.
void CountMatches(std::span<const std::uint8_t> row, int distance, std::vector<int>& matches) {
  const int width = static_cast<int>(row.size());
  matches.assign(row.size() + 1, 0);
  for (int j = 0; j < width; ++j) {
    const int from = j - distance;
    const bool match = from >= 0 && from < width && row[j] == row[from];
    matches[j + 1] = matches[j] + (match ? 1 : 0);
  }
}

}  // namespace

RecoveredDepth RecoverDepth(std::span<const std::uint8_t> pixels, int width_px, int height_px,
                            const DepthRecoveryOptions& options) {
  if (width_px < 0 || height_px < 0 ||
      pixels.size() < static_cast<std::size_t>(width_px) * static_cast<std::size_t>(height_px))
    throw std::invalid_argument("the pixel grid is smaller than its size says");
  if (options.min_depth > options.max_depth || options.window_radius_px < 0)
    throw std::invalid_argument("no depths to try");

  RecoveredDepth result(width_px, height_px);
  const int points = std::max(0, width_px - kStrip);
  std::vector<int> best_count(static_cast<std::size_t>(points));
  std::vector<int> best_depth(static_cast<std::size_t>(points));
  std::vector<int> matches;
  for (int y = 0; y < height_px; ++y) {
    const auto row = pixels.subspan(static_cast<std::size_t>(y) * width_px, width_px);
    std::fill(best_count.begin(), best_count.end(), -1);
    std::fill(best_depth.begin(), best_depth.end(), 0);
    for (int depth = options.min_depth; depth <= options.max_depth; ++depth) {
      CountMatches(row, kStrip - depth, matches);
      for (int x = 0; x < points; ++x) {
        const int centre = x + kStrip;
        const int first = std::max(0, centre - options.window_radius_px);
        const int last = std::min(width_px - 1, centre + options.window_radius_px);
        const int count = matches[last + 1] - matches[first];
        int& best = best_count[x];
        // On equal evidence the depth nearer the flat background wins.
        if (count > best || (count == best && std::abs(depth) < std::abs(best_depth[x]))) {
          best = count;
          best_depth[x] = depth;
        }
      }
    }
    for (int x = 0; x < points; ++x) result.set(x, y, best_depth[x]);
  }
  return result;
}

RecoveredDepth RecoverDepth(const Frame& frame, const DepthRecoveryOptions& options) {
  return RecoverDepth(frame.pixels, frame.width_px, frame.height_px, options);
}

}  // namespace dotveil
