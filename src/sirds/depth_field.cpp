/*
 * Scales a depth map bilinearly in one pass over its rows. The constructor works out which two
 * inputs each output column and row blends, and by what weight. TakeRow then blends an arriving
 * row across its width and writes the output rows it completes, and Scaled gives up the result.
 */
#include "sirds/depth_field.h"

#include <algorithm>
#include <cmath>

namespace dotveil {

RowScaledDepthField::RowScaledDepthField(int from_width_px, int from_height_px, int width_px,
                                         int height_px)
    : columns_(SamplesAlong(from_width_px, width_px)),
      rows_(SamplesAlong(from_height_px, height_px)),
      previous_(static_cast<std::size_t>(width_px)),
      current_(static_cast<std::size_t>(width_px)),
      scaled_(width_px, height_px) {}

// The second neighbour never decreases down the output, so one cursor, next_output_row_, is
// enough. Leaving out an input row that it waits for would leave that output row and those below
// it at 0.
void RowScaledDepthField::TakeRow(int y, std::span<const double> row) {
  std::swap(previous_, current_);
  for (std::size_t x = 0; x < columns_.size(); ++x) {
    const Sample& column = columns_[x];
    current_[x] = row[static_cast<std::size_t>(column.first)] * (1.0 - column.weight) +
                  row[static_cast<std::size_t>(column.second)] * column.weight;
  }
  // Every output row whose lower neighbour this is; its upper one is this row or the one above.
  for (; next_output_row_ < scaled_.height_px() &&
         rows_[static_cast<std::size_t>(next_output_row_)].second == y;
       ++next_output_row_) {
    const Sample& sample = rows_[static_cast<std::size_t>(next_output_row_)];
    // Both neighbours are row y only at the field's bottom edge; elsewhere the upper one is the
    // row before.
    const std::vector<double>& top = sample.first == y ? current_ : previous_;
    const std::span<double> out = scaled_.row(next_output_row_);
    for (std::size_t x = 0; x < out.size(); ++x)
      out[x] = top[x] * (1.0 - sample.weight) + current_[x] * sample.weight;
  }
}

DepthField RowScaledDepthField::Scaled() && { return std::move(scaled_); }

std::vector<RowScaledDepthField::Sample> RowScaledDepthField::SamplesAlong(int from_size,
                                                                          int to_size) {
  std::vector<Sample> samples(static_cast<std::size_t>(to_size));
  const double scale = static_cast<double>(from_size) / to_size;
  for (int i = 0; i < to_size; ++i) {
    // Scaling 2 pixels to 4, i = 1 samples at 0.25: neighbours 0 and 1, weight 0.25. For i = 3,
    // 1.25 is clamped to 1, so both neighbours are 1 and the weight is 0.
    const double at = std::clamp((i + 0.5) * scale - 0.5, 0.0, from_size - 1.0);
    const int first = static_cast<int>(std::floor(at));
    Sample& sample = samples[static_cast<std::size_t>(i)];
    sample.first = first;
    sample.second = std::min(first + 1, from_size - 1);
    sample.weight = at - first;
  }
  return samples;
}

DepthField ScaleDepthField(const DepthField& field, int width_px, int height_px) {
  if (width_px == field.width_px() && height_px == field.height_px()) return field;
  RowScaledDepthField scaled(field.width_px(), field.height_px(), width_px, height_px);
  for (int y = 0; y < field.height_px(); ++y) scaled.TakeRow(y, field.row(y));
  return std::move(scaled).Scaled();
}

}  // namespace dotveil
