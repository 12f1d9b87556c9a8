/*
 * Measures a picture's luminance in two independent ways. One splits it into horizontal bands and
 * compares how strongly the luminance varies within each. The other cuts it into square blocks and
 * correlates their fine detail with the mean depth and the mean steepness of the depth map at the
 * same place, which tells how far the relief shows in the flat picture. Both check their input
 * first and throw on sizes they cannot measure.
 */
#include "lookmeasure/look_measures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <stdexcept>
#include <vector>

namespace dotveil::look {

namespace {

// The standard deviation of values, divided by their number; values is not empty.
double StandardDeviation(std::span<const double> values) {
  double sum = 0.0;
  for (const double value : values) sum += value;
  const double mean = sum / static_cast<double>(values.size());
  double squares = 0.0;
  for (const double value : values) squares += (value - mean) * (value - mean);
  return std::sqrt(squares / static_cast<double>(values.size()));
}

// Pearson's correlation of two series of the same length; nullopt where either is constant.
std::optional<double> Correlation(std::span<const double> a, std::span<const double> b) {
  const auto count = static_cast<double>(a.size());
  double mean_a = 0.0;
  double mean_b = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    mean_a += a[i];
    mean_b += b[i];
  }
  mean_a /= count;
  mean_b /= count;
  double covariance = 0.0;
  double variance_a = 0.0;
  double variance_b = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    covariance += (a[i] - mean_a) * (b[i] - mean_b);
    variance_a += (a[i] - mean_a) * (a[i] - mean_a);
    variance_b += (b[i] - mean_b) * (b[i] - mean_b);
  }
  // Sums of rounding noise around a constant are not a variation.
  constexpr double kNoVariation = 1e-18;
  // The limit grows with the count because the variances are still sums here; it amounts to a
  // standard deviation of 1e-9. Leaving at this point also keeps the division below from dividing
  // by zero.
  if (variance_a <= kNoVariation * count || variance_b <= kNoVariation * count) return std::nullopt;
  // Rounding can push a perfect correlation slightly past 1, so the result is held in range.
  return std::clamp(covariance / std::sqrt(variance_a * variance_b), -1.0, 1.0);
}

// The depth's rate of change along one line: central differences inside, one-sided at the ends.
double Derivative(double before, double after, int steps) {
  // No steps means the map is a single pixel across in this direction, which counts as flat.
  return steps == 0 ? 0.0 : (after - before) / steps;
}

PixelGrid<double> SlopeOf(const DepthField& depth) {
  const int width = depth.width_px();
  const int height = depth.height_px();
  PixelGrid<double> slope(width, height);
  for (int y = 0; y < height; ++y) {
    // Clamping the neighbours to the map makes the distance 2 inside and 1 at an edge, and the
    // difference is divided by that actual distance.
    const int up = std::max(y - 1, 0);
    const int down = std::min(y + 1, height - 1);
    for (int x = 0; x < width; ++x) {
      const int left = std::max(x - 1, 0);
      const int right = std::min(x + 1, width - 1);
      const double gx = Derivative(depth.at(left, y), depth.at(right, y), right - left);
      const double gy = Derivative(depth.at(x, up), depth.at(x, down), down - up);
      // The length of the gradient, so a slope counts the same whichever way it faces.
      slope.at(x, y) = std::sqrt(gx * gx + gy * gy);
    }
  }
  return slope;
}

struct Block {
  int left = 0;
  int top = 0;
};

// The mean absolute step between neighbouring pixels, across and down. Both neighbours must lie in
// the block, so an edge between two blocks counts for neither; a 16 x 16 block has 2 x 16 x 15 =
// 480 pairs.
double BlockDetail(const LuminanceGrid& picture, Block block) {
  double sum = 0.0;
  int pairs = 0;
  for (int y = block.top; y < block.top + kBlockSidePx; ++y) {
    for (int x = block.left; x < block.left + kBlockSidePx; ++x) {
      if (x + 1 < block.left + kBlockSidePx) {
        sum += std::abs(picture.at(x + 1, y) - picture.at(x, y));
        ++pairs;
      }
      if (y + 1 < block.top + kBlockSidePx) {
        sum += std::abs(picture.at(x, y + 1) - picture.at(x, y));
        ++pairs;
      }
    }
  }
  return sum / pairs;
}

// A template because it averages both the depth field and the slope grid, needing only at(x, y)
// from them.
template <typename Grid>
double BlockMean(const Grid& grid, Block block) {
  double sum = 0.0;
  for (int y = block.top; y < block.top + kBlockSidePx; ++y)
    for (int x = block.left; x < block.left + kBlockSidePx; ++x) sum += grid.at(x, y);
  return sum / (kBlockSidePx * kBlockSidePx);
}

}  // namespace

BandSpreads MeasureBandSpreads(const LuminanceGrid& picture) {
  // At least one row per band and one column ensure that no band is empty, which the standard
  // deviation relies on.
  if (picture.height_px < kBandCount || picture.width_px < 1 || !picture.Whole())
    throw std::invalid_argument("the picture has fewer rows than bands");
  BandSpreads result;
  const auto width = static_cast<std::size_t>(picture.width_px);
  for (int band = 0; band < kBandCount; ++band) {
    // Multiplying before dividing spreads leftover rows among the bands without gaps or overlaps:
    // 10 rows in 4 bands would start at 0, 2, 5 and 7.
    const int top = band * picture.height_px / kBandCount;
    const int end = (band + 1) * picture.height_px / kBandCount;
    // Rows lie one after another in the values, so a band is one unbroken span and needs no copy.
    const std::span<const double> rows(picture.values.data() + picture.Index(0, top),
                                       static_cast<std::size_t>(end - top) * width);
    result.spreads[static_cast<std::size_t>(band)] = StandardDeviation(rows);
  }
  result.smallest = *std::min_element(result.spreads.begin(), result.spreads.end());
  result.largest = *std::max_element(result.spreads.begin(), result.spreads.end());
  // When every band is flat there is nothing to divide by, and they count as perfectly even.
  result.ratio = result.largest > 0.0 ? result.smallest / result.largest : 1.0;
  return result;
}

ShowThrough MeasureShowThrough(const LuminanceGrid& picture, const DepthField& depth) {
  if (depth.width_px() != picture.width_px || depth.height_px() != picture.height_px)
    throw std::invalid_argument("the depth map is not of the picture's size");
  // Only whole blocks are measured: a picture 40 pixels wide has 2 columns, and its last 8 pixels
  // are ignored.
  const int columns = picture.width_px / kBlockSidePx;
  const int rows = picture.height_px / kBlockSidePx;
  if (columns == 0 || rows == 0)
    throw std::invalid_argument("the picture holds no whole block of 16 x 16 pixels");
  const PixelGrid<double> slope = SlopeOf(depth);
  // The three series are filled in step, so the same index means the same block in each, as the
  // correlation requires.
  std::vector<double> details;
  std::vector<double> depths;
  std::vector<double> slopes;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const Block block{column * kBlockSidePx, row * kBlockSidePx};
      details.push_back(BlockDetail(picture, block));
      depths.push_back(BlockMean(depth, block));
      slopes.push_back(BlockMean(slope, block));
    }
  }
  // A correlation is empty when either of its series is constant, as with a flat depth map or a
  // single block.
  return {static_cast<int>(details.size()), Correlation(details, depths),
          Correlation(details, slopes)};
}

}  // namespace dotveil::look
