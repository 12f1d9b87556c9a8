// Depth recovery: rows of a known repeat distance, and the shape check that a full-screen
// stereogram of a raised square and of a sphere shows the depth picture it was drawn from.
#include "classic/depth_recovery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "render/render_fixture.h"
#include "render/stereogram_renderer.h"

namespace dotveil {
namespace {

using testing::kScreenHeight;
using testing::kScreenWidth;

TEST(DepthRecoveryTest, ARowRepeatingSoonerShowsItsDepthEverywhere) {
  for (int depth : {0, 1, 7, 15}) {
    SCOPED_TRACE(depth);
    const int repeat = kPatternStripWidthPx - depth;
    std::mt19937 random(static_cast<unsigned>(depth) + 1);
    std::uniform_int_distribution<int> colour(1, 13);
    std::vector<std::uint8_t> base(static_cast<std::size_t>(repeat));
    for (auto& c : base) c = static_cast<std::uint8_t>(colour(random));
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kScreenWidth) * 2);
    for (std::size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = base[(i % kScreenWidth) % static_cast<std::size_t>(repeat)];
    const RecoveredDepth recovered = RecoverDepth(pixels, kScreenWidth, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < kScreenWidth - kPatternStripWidthPx; ++x)
        ASSERT_EQ(recovered.at(x, y), depth) << x << ", " << y;
  }
}

TEST(DepthRecoveryTest, ThePointsOfTheLastStripHoldZero) {
  std::vector<std::uint8_t> pixels(kScreenWidth);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i % 75);
  const RecoveredDepth recovered = RecoverDepth(pixels, kScreenWidth, 1);
  EXPECT_EQ(recovered.at(0, 0), 5);
  for (int x = kScreenWidth - kPatternStripWidthPx; x < kScreenWidth; ++x)
    EXPECT_EQ(recovered.at(x, 0), 0);
}

TEST(DepthRecoveryTest, RefusesAGridSmallerThanItsSize) {
  std::vector<std::uint8_t> pixels(100);
  EXPECT_THROW(RecoverDepth(pixels, 640, 1), std::invalid_argument);
  EXPECT_THROW(RecoverDepth(pixels, 10, 10, {.min_depth = 3, .max_depth = 2}),
               std::invalid_argument);
}

// Where every repeat distance explains the pixels equally well, the depth nearest the flat
// background wins: a picture of one colour recovers as flat (or as the tried depth nearest it)
// at every point past the left window, where each distance finds all its pixels to compare.
TEST(DepthRecoveryTest, EqualEvidenceGoesToTheDepthNearestTheBackground) {
  struct Case {
    DepthRecoveryOptions options;
    int flat_depth;
  };
  const Case cases[] = {{{}, 0},
                        {{.min_depth = -6, .max_depth = 9}, 0},
                        {{.min_depth = 3, .max_depth = 8}, 3},
                        {{.min_depth = -8, .max_depth = -2, .window_radius_px = 2}, -2}};
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kScreenWidth) * 3, 6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flat_depth);
    const RecoveredDepth recovered = RecoverDepth(pixels, kScreenWidth, 3, c.options);
    // The window of point x spans pixels x + 80 - r .. x + 80 + r; from the first point whose
    // window holds no pixel within the longest distance, 80 - min_depth, of the left edge, every
    // depth finds all its pixels equal.
    const int first_whole = std::max(0, c.options.window_radius_px - c.options.min_depth);
    for (int y = 0; y < 3; ++y)
      for (int x = first_whole; x < kScreenWidth - kPatternStripWidthPx; ++x)
        ASSERT_EQ(recovered.at(x, y), c.flat_depth) << x << ", " << y;
  }
}

// A depth picture as a function of picture column (0..319) and picture row (0..199, fractional
// where the full screen falls between rows).
using Shape = std::function<int(double column, double row)>;

int RaisedSquare(double column, double row) {
  return column >= 110 && column <= 210 && row >= 50 && row <= 150 ? 8 : 0;
}

int Sphere(double column, double row) {
  // Round on the screen: a picture column is 2 pixels wide, a picture row 2.4 pixels high.
  const double dx = (column - 160) / 90;
  const double dy = (row - 100) / 75;
  const double r2 = dx * dx + dy * dy;
  return r2 < 1 ? static_cast<int>(std::lround(15 * std::sqrt(1 - r2))) : 0;
}

// The planes of a picture: plane 1 holds picture rows 0..99, plane 2 rows 101..199 in its rows
// 0..98; row 100 of both stays 0, as in planes loaded from files.
void FillPlanes(const Shape& shape, DepthPlane& plane1, DepthPlane& plane2) {
  for (int c = 0; c < kPlaneColumns; ++c) {
    for (int r = 0; r < kStoredPlaneRows; ++r) {
      plane1.at(c, r) = static_cast<std::int16_t>(shape(c, r));
      plane2.at(c, r) = static_cast<std::int16_t>(shape(c, r + 101));
    }
  }
}

struct Agreement {
  double all_points = 0;    // share of the picture's screen points recovered to +-1 level
  double shape_points = 0;  // the same over the points where the shape is raised
};

// The full-screen picture covers columns 80..559 (the rest has nothing to its right) and rows
// 1..478; screen point (x, y) shows picture point (x / 2, y / 2.4).
Agreement CompareWithShape(const RecoveredDepth& recovered, const Shape& shape) {
  int all = 0, all_good = 0, raised = 0, raised_good = 0;
  for (int y = 1; y <= 478; ++y) {
    for (int x = 80; x < kScreenWidth - kPatternStripWidthPx; ++x) {
      const int expected = shape(x / 2, y / 2.4);
      const bool good = std::abs(recovered.at(x, y) - expected) <= 1;
      ++all;
      all_good += good;
      if (expected != 0) {
        ++raised;
        raised_good += good;
      }
    }
  }
  return {static_cast<double>(all_good) / all, static_cast<double>(raised_good) / raised};
}

class ShapeCheckTest : public ::testing::Test, public testing::RenderFixture {
 protected:
  RecoveredDepth RenderAndRecover(const Shape& shape) {
    FillRandomPattern(20240607);
    DepthPlane plane1;
    DepthPlane plane2;
    FillPlanes(shape, plane1, plane2);
    RenderStereogram(device(), RenderMode::FullScreen, plane1, plane2);
    return RecoverDepth(screen().CurrentFrame());
  }
};

TEST_F(ShapeCheckTest, AFullScreenStereogramShowsItsShape) {
  struct Case {
    const char* name;
    Shape shape;
  };
  for (const Case& c : {Case{"raised square", RaisedSquare}, Case{"sphere", Sphere}}) {
    SCOPED_TRACE(c.name);
    const Agreement agreement = CompareWithShape(RenderAndRecover(c.shape), c.shape);
    EXPECT_GE(agreement.all_points, 0.90);
    EXPECT_GE(agreement.shape_points, 0.90);
  }
}

TEST_F(ShapeCheckTest, TheCheckFailsWhereTheShapeWasNotDrawn) {
  // The pattern on its own shows a flat picture, not the sphere.
  FillRandomPattern(20240607);
  const RecoveredDepth flat = RecoverDepth(screen().CurrentFrame());
  EXPECT_LT(CompareWithShape(flat, Sphere).shape_points, 0.10);
  // A stereogram of the square does not pass for the sphere.
  EXPECT_LT(CompareWithShape(RenderAndRecover(RaisedSquare), Sphere).shape_points, 0.50);
}

}  // namespace
}  // namespace dotveil
