// The linked drawing's squares pattern: each square covers 9 x 9 pixels. A picture of 24 pixels
// holds one square, so its run of colour shows the square's side, cut only by the picture's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "sirds/dot_patterns.h"

namespace dotveil {
namespace {

constexpr int kSquareSidePx = 9;
constexpr int kOneSquarePicturePx = 24;

// One side is a single pixel, so the buffer index is also the position along the strip, across or
// down.
struct SquareCase {
  const char* name;
  int width_px;
  int height_px;
};

// GoogleTest calls this to show the case by its name in messages.
void PrintTo(const SquareCase& c, std::ostream* os) { *os << c.name; }

class LinkedSquaresTest : public ::testing::TestWithParam<SquareCase> {};

TEST_P(LinkedSquaresTest, ASquareIsNinePixelsAcrossAndDown) {
  const SquareCase& c = GetParam();
  // Set once a start leaves room for all nine pixels; without it the test could pass on cut
  // squares alone.
  bool uncut_seen = false;
  for (std::uint64_t seed = 0; seed < 40; ++seed) {
    const std::vector<std::uint8_t> pixels =
        DrawDotPattern(PatternKind::Squares, c.width_px, c.height_px, seed);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kOneSquarePicturePx));
    const auto first = std::find_if(pixels.begin(), pixels.end(), [](auto p) { return p != 0; });
    ASSERT_NE(first, pixels.end()) << "seed " << seed << ": no square drawn";
    const auto start = static_cast<int>(first - pixels.begin());
    // Only the far edge may cut a square: one starting at pixel 10 must show 9 pixels, one at 20
    // only 24 - 20 = 4. A square cut at the near edge would show a shorter run from pixel 0 and
    // fail.
    const int side = std::min(kSquareSidePx, kOneSquarePicturePx - start);
    uncut_seen = uncut_seen || side == kSquareSidePx;
    for (int i = 0; i < kOneSquarePicturePx; ++i) {
      const bool inside = i >= start && i < start + side;
      EXPECT_EQ(pixels[static_cast<std::size_t>(i)], inside ? *first : 0)
          << "seed " << seed << ", pixel " << i << " of a square from " << start;
    }
  }
  EXPECT_TRUE(uncut_seen) << "every square was cut by the edge";
}

INSTANTIATE_TEST_SUITE_P(Directions, LinkedSquaresTest,
                         ::testing::Values(SquareCase{"across", kOneSquarePicturePx, 1},
                                           SquareCase{"down", 1, kOneSquarePicturePx}),
                         [](const ::testing::TestParamInfo<SquareCase>& param_info) {
                           // This becomes part of the test's name, so it may hold only letters,
                           // digits and underscores and must differ between cases.
                           return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace dotveil
