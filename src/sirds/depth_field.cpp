#include "sirds/depth_field.h"

#include <algorithm>
#include <cmath>

namespace dotveil {

namespace {

// Where an output pixel samples the field along one axis: the two neighbours and the weight of
// the second.
struct Sample {
  int first = 0;
  int second = 0;
  double weight = 0.0;
};

std::vector<Sample> SamplesAlong(int from_size, int to_size) {
  std::vector<Sample> samples(static_cast<std::size_t>(to_size));
  const double scale = static_cast<double>(from_size) / to_size;
  for (int i = 0; i < to_size; ++i) {
    const double at = std::clamp((i + 0.5) * scale - 0.5, 0.0, from_size - 1.0);
    const int first = static_cast<int>(std::floor(at));
    Sample& sample = samples[static_cast<std::size_t>(i)];
    sample.first = first;
    sample.second = std::min(first + 1, from_size - 1);
    sample.weight = at - first;
  }
  return samples;
}

}  // namespace

DepthField ScaleDepthField(const DepthField& field, int width_px, int height_px) {
  if (width_px == field.width_px() && height_px == field.height_px()) return field;
  const std::vector<Sample> columns = SamplesAlong(field.width_px(), width_px);
  const std::vector<Sample> rows = SamplesAlong(field.height_px(), height_px);
  DepthField scaled(width_px, height_px);
  for (int y = 0; y < height_px; ++y) {
    const Sample& row = rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < width_px; ++x) {
      const Sample& column = columns[static_cast<std::size_t>(x)];
      const double top = field.at(column.first, row.first) * (1.0 - column.weight) +
                        field.at(column.second, row.first) * column.weight;
      const double bottom = field.at(column.first, row.second) * (1.0 - column.weight) +
                           field.at(column.second, row.second) * column.weight;
      scaled.at(x, y) = top * (1.0 - row.weight) + bottom * row.weight;
    }
  }
  return scaled;
}

}  // namespace dotveil
