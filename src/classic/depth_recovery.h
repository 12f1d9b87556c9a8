// Reading the depth back out of a stereogram: the pattern repeats every strip width where the
// picture is flat, and a point of depth d makes it repeat d pixels sooner. For every screen point
// this finds the repeat distance that best explains the pixels around it, so a drawn stereogram
// can be checked against the depth picture it was drawn from.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "device/frame.h"
#include "sirds/pixel_grid.h"

namespace dotveil {

struct DepthRecoveryOptions {
  int min_depth = 0;  // the depths tried, both included
  int max_depth = 15;
  // Pixels on either side of a point that take part in deciding its repeat distance.
  int window_radius_px = 4;
};

// Depths in the screen's own coordinates: the depth of (x, y) is the one the renderer used at
// screen point (x, y). The renderer's copies make that depth show one strip width to the right,
// where pixel x + 80 repeats pixel x + d; points with nothing to their right (the last strip of
// each row) hold 0.
class RecoveredDepth {
 public:
  RecoveredDepth(int width_px, int height_px) : grid_(width_px, height_px, 0) {}

  int width_px() const { return grid_.width_px; }
  int height_px() const { return grid_.height_px; }
  int at(int x, int y) const { return grid_.at(x, y); }
  void set(int x, int y, int depth) { grid_.at(x, y) = static_cast<std::int16_t>(depth); }

 private:
  PixelGrid<std::int16_t> grid_;
};

// Over a grid of colour numbers, width_px x height_px, row by row.
RecoveredDepth RecoverDepth(std::span<const std::uint8_t> pixels, int width_px, int height_px,
                            const DepthRecoveryOptions& options = {});
// Over a picture of the screen (its palette plays no part).
RecoveredDepth RecoverDepth(const Frame& frame, const DepthRecoveryOptions& options = {});

}  // namespace dotveil
