// The rasteriser's coverage: triangles that share edges leave no pixel centre uncovered between
// them and cover none outside, and the nearer of two overlapping triangles is kept.
#include "models/depth_raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace dotveil {
namespace {

constexpr int kSide = 64;

TEST(DepthRasterTest, AFanOfSliversCoversItsPolygonWithoutCracks) {
  // A 97-sided polygon cut into slivers from a centre off the pixel grid.
  constexpr int kCorners = 97;
  constexpr double kCentreX = 31.3, kCentreY = 32.7, kRadius = 27.1;
  std::vector<ScreenTriangle> fan;
  const auto corner = [&](int i, bool x) {
    const double angle = 2 * std::numbers::pi * i / kCorners;
    return SnapToSubpixel(x ? kCentreX + kRadius * std::cos(angle)
                            : kCentreY + kRadius * std::sin(angle));
  };
  for (int i = 0; i < kCorners; ++i)
    fan.push_back({{SnapToSubpixel(kCentreX), corner(i, true), corner(i + 1, true)},
                   {SnapToSubpixel(kCentreY), corner(i, false), corner(i + 1, false)},
                   {1, 1, 1}});
  const std::vector<double> nearest = RasterizeNearest(fan, kSide, kSide, 2);
  const double inner = kRadius * std::cos(std::numbers::pi / kCorners) - 0.01;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const double r = std::hypot(x + 0.5 - kCentreX, y + 0.5 - kCentreY);
      const double at = nearest[static_cast<std::size_t>(y * kSide + x)];
      if (r < inner) {
        EXPECT_NEAR(at, 1, 1e-9) << x << "," << y;
      } else if (r > kRadius + 0.01) {
        EXPECT_TRUE(std::isinf(at)) << x << "," << y;
      }
    }
}

TEST(DepthRasterTest, ThePixelCentresOnASharedEdgeBelongToOneSideAndTheNearerFaceIsKept) {
  // Two triangles of a square split along a line of pixel centres (x = 10.5), drawn in both
  // orders: the nearer of two overlapping ones wins wherever they meet.
  const auto at = [](double pixels) { return SnapToSubpixel(pixels); };
  const ScreenTriangle left{
      {at(2.5), at(10.5), at(10.5)}, {at(2.5), at(2.5), at(20.5)}, {0.5, 0.5, 0.5}};
  const ScreenTriangle right{
      {at(10.5), at(18.5), at(10.5)}, {at(2.5), at(20.5), at(20.5)}, {0.25, 0.25, 0.25}};
  const ScreenTriangle over{{at(0), at(30), at(0)}, {at(0), at(0), at(30)}, {0.75, 0.75, 0.75}};
  for (const bool swapped : {false, true}) {
    std::vector<ScreenTriangle> pair =
        swapped ? std::vector{right, left} : std::vector{left, right};
    const std::vector<double> nearest = RasterizeNearest(pair, kSide, kSide, 1);
    for (int y = 3; y < 20; ++y)
      EXPECT_FALSE(std::isinf(nearest[static_cast<std::size_t>(y * kSide + 10)])) << y;
    pair.push_back(over);
    const std::vector<double> covered = RasterizeNearest(pair, kSide, kSide, 1);
    EXPECT_EQ(covered[static_cast<std::size_t>(5 * kSide + 5)], 0.75);
    EXPECT_EQ(covered[static_cast<std::size_t>(19 * kSide + 17)], 0.25);
  }
}

}  // namespace
}  // namespace dotveil
