// Two measures of how a stereogram looks to an eye that has not fused it, worked out from its
// luminance and its depth map:
// - the luminance spread in each of 8 horizontal bands (a picture whose bands differ looks
//   washed out in some of them);
// - how much the shape shows through: the correlation, over blocks of 16 x 16 pixels, of the
//   picture's local detail with the depth and with the depth's slope (about 0 hides the shape).
#pragma once

#include <array>
#include <optional>

#include "sirds/depth_field.h"
#include "sirds/pixel_grid.h"

namespace dotveil::look {

// Luminance levels, 0.299 R + 0.587 G + 0.114 B on the scale of 8-bit samples (0 to 255).
using LuminanceGrid = PixelGrid<double>;

inline constexpr int kBandCount = 8;
inline constexpr int kBlockSidePx = 16;

struct BandSpreads {
  // Band b holds rows floor(b H / 8) up to floor((b + 1) H / 8) - 1 of a picture H rows high,
  // across its whole width; its spread is the standard deviation of its pixels' luminance
  // (divided by the number of pixels, not one less).
  std::array<double, kBandCount> spreads{};
  double smallest = 0.0;
  double largest = 0.0;
  // smallest / largest; 1 when every band is flat (both 0).
  double ratio = 1.0;
};

// Throws std::invalid_argument for a picture of fewer than 8 rows or no columns.
BandSpreads MeasureBandSpreads(const LuminanceGrid& picture);

struct ShowThrough {
  int blocks = 0;  // the whole blocks of 16 x 16 from the top left corner; edge remnants left out
  // Pearson's correlation over the blocks; nullopt where either side does not vary.
  std::optional<double> with_depth;
  std::optional<double> with_slope;
};

// For each whole block: its detail, the mean of |L(p) - L(q)| over the pairs of horizontally or
// vertically neighbouring pixels p and q that both lie in the block (480 pairs); its depth, the
// mean of the depth z (0 far, 1 near) over its 256 pixels; its slope, the mean over its pixels of
// the depth's gradient magnitude sqrt(gx^2 + gy^2), where gx = (z(x + 1, y) - z(x - 1, y)) / 2
// (one-sided, a difference of neighbours, at the picture's left and right edges; 0 for a picture
// one pixel wide) and gy likewise down the columns.
// Throws std::invalid_argument when the depth is not of the picture's size or the picture holds
// no whole block.
ShowThrough MeasureShowThrough(const LuminanceGrid& picture, const DepthField& depth);

}  // namespace dotveil::look
