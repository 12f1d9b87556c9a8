// The --verify decision at its line: the shape shows when at least 80 % of all depth points and
// at least 80 % of the shape's own points are recovered, and never for a flat picture.
#include "classic/depth_check.h"

#include <gtest/gtest.h>

namespace dotveil {
namespace {

TEST(DepthCheckDecisionTest, BothSharesMustReachEightyPercent) {
  struct Case {
    const char* what;
    DepthCheck check;
    bool shows;
  };
  const Case cases[] = {
      {"both at 80 %", {1000, 800, 500, 400}, true},
      {"both well above", {1000, 990, 500, 495}, true},
      {"all points at 79.9 %", {1000, 799, 500, 400}, false},
      {"the shape's points at 79.8 %", {1000, 800, 500, 399}, false},
      {"all points at 79 %, the shape whole", {100, 79, 50, 50}, false},
      {"the shape at 79 %, all points whole", {100, 100, 100, 79}, false},
      {"a flat picture, every point recovered", {1000, 1000, 0, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.check.ShapeShows(), c.shows) << c.what;
}

TEST(DepthCheckDecisionTest, TheLineSaysWhatWasDecided) {
  const DepthCheck at_line{1000, 800, 500, 400};
  EXPECT_EQ(DescribeDepthCheck("A.PCX", at_line),
            "A.PCX: 80.0% of depth points recovered within 1 level (80.0% of the shape) — the "
            "shape will show");
  const DepthCheck below{1000, 800, 500, 399};
  EXPECT_EQ(DescribeDepthCheck("A.PCX", below),
            "A.PCX: 80.0% of depth points recovered within 1 level (79.8% of the shape) — the "
            "shape will not show clearly");
}

}  // namespace
}  // namespace dotveil
