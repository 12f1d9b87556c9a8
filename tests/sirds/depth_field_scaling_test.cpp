// A depth field brought to the picture's size samples it at pixel centres: the output pixel's
// centre maps onto the field's, so a field scaled up keeps its middle in the middle and shifts
// by no half pixel to either side, and the same size keeps every value.
#include <gtest/gtest.h>

#include <vector>

#include "sirds/depth_field.h"

namespace dotveil {
namespace {

struct ScalingCase {
  const char* name;
  int from_width_px;
  int from_height_px;
  std::vector<double> from;  // row by row
  int to_width_px;
  int to_height_px;
  std::vector<double> expected;
};

void PrintTo(const ScalingCase& c, std::ostream* os) { *os << c.name; }

class DepthFieldScalingTest : public ::testing::TestWithParam<ScalingCase> {};

TEST_P(DepthFieldScalingTest, SamplesAtPixelCentres) {
  const ScalingCase& c = GetParam();
  DepthField field(c.from_width_px, c.from_height_px);
  for (int y = 0; y < c.from_height_px; ++y)
    for (int x = 0; x < c.from_width_px; ++x)
      field.at(x, y) = c.from[static_cast<std::size_t>(y * c.from_width_px + x)];
  const DepthField scaled = ScaleDepthField(field, c.to_width_px, c.to_height_px);
  ASSERT_EQ(scaled.width_px(), c.to_width_px);
  ASSERT_EQ(scaled.height_px(), c.to_height_px);
  for (int y = 0; y < c.to_height_px; ++y)
    for (int x = 0; x < c.to_width_px; ++x)
      EXPECT_DOUBLE_EQ(scaled.at(x, y), c.expected[static_cast<std::size_t>(y * c.to_width_px + x)])
          << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, DepthFieldScalingTest,
    ::testing::Values(
        // Centres 0.5 and 1.5 of two pixels seen from four: -0.25 (the edge), 0.25, 0.75, 1.25
        // (the edge). Corners would give 0, 0.5, 1, 1.
        ScalingCase{"doubled_across", 2, 1, {0.0, 1.0}, 4, 1, {0.0, 0.25, 0.75, 1.0}},
        ScalingCase{"doubled_down", 1, 2, {0.0, 1.0}, 1, 4, {0.0, 0.25, 0.75, 1.0}},
        // Two of four: the middles of each half, 0.5 and 2.5.
        ScalingCase{"halved", 4, 1, {0.0, 0.2, 0.4, 0.6}, 2, 1, {0.1, 0.5}},
        // Three of two: -1/6, 1/2, 7/6.
        ScalingCase{"two_to_three", 2, 1, {0.2, 0.8}, 3, 1, {0.2, 0.5, 0.8}},
        // Both ways at once, bilinear: the middle of a 2 x 2 field seen from a 4 x 4 one.
        ScalingCase{"doubled_both_ways",
                    2,
                    2,
                    {0.0, 1.0, 0.0, 0.0},
                    4,
                    4,
                    {0.0, 0.25, 0.75, 1.0, 0.0, 0.1875, 0.5625, 0.75, 0.0, 0.0625, 0.1875, 0.25,
                     0.0, 0.0, 0.0, 0.0}},
        ScalingCase{"same_size", 3, 1, {0.1, 0.7, 0.3}, 3, 1, {0.1, 0.7, 0.3}}),
    [](const ::testing::TestParamInfo<ScalingCase>& param_info) {
      return std::string(param_info.param.name);
    });

}  // namespace
}  // namespace dotveil
