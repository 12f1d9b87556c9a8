// Pixels, lines, boxes and circles on the two graphics screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "device/midpoint_circle.h"
#include "device/screen.h"
#include "device/screen_test_support.h"

namespace dotveil {
namespace {

using testing::ErrorNumberOf;
using Point = std::pair<int, int>;

// Every pixel of the given colour.
std::set<Point> PixelsOf(const Screen& screen, int colour) {
  std::set<Point> points;
  // ReadPixel is used rather than the raw pixel buffer, so the bounds follow the active mode. The
  // set orders points by x and then y, which makes two results directly comparable whatever order
  // they were drawn in.
  for (int y = 0; y < screen.geometry().height_px; ++y)
    for (int x = 0; x < screen.geometry().width_px; ++x)
      if (screen.ReadPixel(x, y) == colour) points.insert({x, y});
  return points;
}

// The screen comes back freshly switched and so wholly in colour 0, which the tests rely on when
// they look for a non-zero drawing colour.
Screen GraphicsScreen(ScreenMode mode = ScreenMode::Graphics640x480) {
  Screen screen;
  screen.SetScreenMode(mode);
  return screen;
}

TEST(GraphicsTest, TextScreenRefusesEveryGraphicsOperation) {
  Screen screen;
  std::vector<std::int16_t> store(100, 0);
  // A new Screen is in text mode, so each call below has valid arguments and fails only because of
  // the mode.
  EXPECT_EQ(ErrorNumberOf([&] { screen.PlotPixel(0, 0, 1); }), 5);
  EXPECT_EQ(ErrorNumberOf([&] { (void)screen.ReadPixel(0, 0); }), 5);
  EXPECT_EQ(ErrorNumberOf([&] { screen.DrawLine(0, 0, 5, 5, 1, LineShape::Line); }), 5);
  EXPECT_EQ(ErrorNumberOf([&] { screen.DrawCircle(10, 10, 3, 1); }), 5);
  EXPECT_EQ(ErrorNumberOf([&] { screen.CaptureBlock(0, 0, 1, 1, store, 0); }), 5);
  EXPECT_EQ(ErrorNumberOf([&] { screen.DrawBlock(0, 0, store, 0, BlockAction::BlockReplace); }), 5);
}

TEST(PixelTest, PointsOffTheScreenAreIgnored) {
  Screen screen = GraphicsScreen();
  // Widths and heights are exclusive limits. Stored as y * 640 + x, the point (640, 0) would land
  // on (0, 1), and (-1, 5) would land on (639, 4), so the search for colour 15 covers the whole
  // screen instead of the named points.
  screen.PlotPixel(640, 0, 15);
  screen.PlotPixel(-1, 5, 15);
  screen.PlotPixel(3, -1, 15);
  screen.PlotPixel(3, 480, 15);
  EXPECT_TRUE(PixelsOf(screen, 15).empty());
  // Reading off the screen gives -1, which is no colour, and raises no error.
  EXPECT_EQ(screen.ReadPixel(0, 480), -1);
  EXPECT_EQ(screen.ReadPixel(640, 0), -1);
  EXPECT_EQ(screen.ReadPixel(-1, 0), -1);
  screen.PlotPixel(639, 479, 11);
  EXPECT_EQ(screen.ReadPixel(639, 479), 11);
  Screen small = GraphicsScreen(ScreenMode::Graphics320x200);
  EXPECT_EQ(small.ReadPixel(320, 0), -1);
  EXPECT_EQ(small.ReadPixel(0, 200), -1);
  small.PlotPixel(319, 199, 200);
  EXPECT_EQ(small.ReadPixel(319, 199), 200);
}

TEST(PixelTest, ColourCountsByItsLowEightBits) {
  struct Case {
    ScreenMode mode;
    int colour;
    int shown;
  };
  // The low byte is taken first and then limited to the highest colour of the mode. With 16
  // colours, -1 becomes 255 and then 15, and 16 becomes 15 rather than 0. With 256 colours, 300
  // becomes 300 - 256 = 44.
  for (const Case& c :
       {Case{ScreenMode::Graphics640x480, 16, 15}, Case{ScreenMode::Graphics640x480, 0x105, 5},
        Case{ScreenMode::Graphics640x480, -1, 15}, Case{ScreenMode::Graphics640x480, 256, 0},
        Case{ScreenMode::Graphics320x200, 300, 44}, Case{ScreenMode::Graphics320x200, -1, 255}}) {
    Screen screen = GraphicsScreen(c.mode);
    screen.PlotPixel(1, 1, c.colour);
    EXPECT_EQ(screen.ReadPixel(1, 1), c.shown) << c.colour;
    // A line of one point sends the same colour through DrawLine, which must convert it just as
    // PlotPixel does.
    screen.DrawLine(2, 2, 2, 2, c.colour, LineShape::Line);
    EXPECT_EQ(screen.ReadPixel(2, 2), c.shown) << c.colour;
  }
}

TEST(LineTest, StraightLinesIncludeBothEnds) {
  struct Case {
    int x1, y1, x2, y2;
    std::set<Point> pixels;
  };
  // The end points come in different orders, such as upwards from row 9 to row 7, and a line with
  // equal ends is a single pixel.
  for (const Case& c :
       {Case{3, 4, 6, 4, {{3, 4}, {4, 4}, {5, 4}, {6, 4}}},
        Case{5, 9, 5, 7, {{5, 7}, {5, 8}, {5, 9}}},
        Case{2, 2, 5, 5, {{2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        Case{5, 2, 2, 5, {{5, 2}, {4, 3}, {3, 4}, {2, 5}}}, Case{7, 7, 7, 7, {{7, 7}}}}) {
    Screen screen = GraphicsScreen();
    screen.DrawLine(c.x1, c.y1, c.x2, c.y2, 4, LineShape::Line);
    EXPECT_EQ(PixelsOf(screen, 4), c.pixels) << c.x1 << "," << c.y1;
  }
}

TEST(LineTest, SlopedLinesAreContinuous) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // The second case is the first with its ends swapped. The others cover steep, falling and almost
  // vertical lines, so both axes serve as the longer one.
  for (const Case& c : {Case{10, 10, 50, 23}, Case{50, 23, 10, 10}, Case{100, 5, 93, 200},
                        Case{0, 479, 639, 0}, Case{300, 300, 301, 100}}) {
    Screen screen = GraphicsScreen();
    screen.DrawLine(c.x1, c.y1, c.x2, c.y2, 6, LineShape::Line);
    const std::set<Point> pixels = PixelsOf(screen, 6);
    // From (10, 10) to (50, 23) the distances are 40 and 13, so 40 steps give 41 pixels with both
    // ends counted.
    const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
    EXPECT_EQ(pixels.size(), static_cast<std::size_t>(steps + 1));
    EXPECT_TRUE(pixels.count({c.x1, c.y1}));
    EXPECT_TRUE(pixels.count({c.x2, c.y2}));
    // One pixel per step along the longer axis, each touching the one before.
    const bool along_x = std::abs(c.x2 - c.x1) >= std::abs(c.y2 - c.y1);
    std::map<int, int> by_major;
    for (const auto& [x, y] : pixels) by_major[along_x ? x : y] = along_x ? y : x;
    // Two pixels with the same coordinate on the longer axis would overwrite each other in the
    // map, so equal sizes prove that there is one pixel per step.
    ASSERT_EQ(by_major.size(), pixels.size());
    for (auto it = std::next(by_major.begin()); it != by_major.end(); ++it)
      EXPECT_LE(std::abs(it->second - std::prev(it)->second), 1);
  }
}

TEST(LineTest, LinesAreClippedToTheScreen) {
  Screen screen = GraphicsScreen();
  // Columns -100 to -1 and 640 to 700 are cut away, which leaves the full width.
  screen.DrawLine(-100, 10, 700, 10, 2, LineShape::Line);
  EXPECT_EQ(PixelsOf(screen, 2).size(), 640u);
  screen.ClearScreen();
  // End points far away: the diagonal through the corner at (0, 0).
  screen.DrawLine(INT_MIN + 1, INT_MIN + 1, INT_MAX, INT_MAX, 3, LineShape::Line);
  // The ends are 4294967294 apart on each axis, more than an int can hold, so clipping needs wider
  // arithmetic. On the screen the line runs from (0, 0) to (479, 479), where the height ends it.
  const std::set<Point> diagonal = PixelsOf(screen, 3);
  EXPECT_EQ(diagonal.size(), 480u);
  for (const auto& [x, y] : diagonal) EXPECT_EQ(x, y);
  screen.ClearScreen();
  // This line lies wholly above and to the left of the screen. It shares colour 3 with the next
  // one, so a stray pixel from it could upset the count below.
  screen.DrawLine(-50, -50, -10, -500, 3, LineShape::Line);
  screen.DrawLine(INT_MIN, 5, INT_MAX, 9, 3, LineShape::Line);
  const std::set<Point> far_line = PixelsOf(screen, 3);
  EXPECT_EQ(far_line.size(), 640u);  // nearly flat: one pixel in each column
}

TEST(BoxTest, OutlineAndFilledBox) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // The same two corners in three different orders must give the same box, from (10, 20) to (15,
  // 24), since no order of the corners is required.
  for (const Case& c : {Case{10, 20, 15, 24}, Case{15, 24, 10, 20}, Case{15, 20, 10, 24}}) {
    Screen screen = GraphicsScreen();
    screen.DrawLine(c.x1, c.y1, c.x2, c.y2, 7, LineShape::Box);
    std::set<Point> outline;
    for (int x = 10; x <= 15; ++x) outline.insert({x, 20}), outline.insert({x, 24});
    for (int y = 20; y <= 24; ++y) outline.insert({10, y}), outline.insert({15, y});
    EXPECT_EQ(PixelsOf(screen, 7), outline);
    // The filled box goes over the outline in a new colour and must cover its edges too: 6 columns
    // by 5 rows. The three reads after it look just outside the left, right and bottom sides.
    screen.DrawLine(c.x1, c.y1, c.x2, c.y2, 8, LineShape::FilledBox);
    EXPECT_EQ(PixelsOf(screen, 8).size(), 6u * 5u);
    EXPECT_EQ(screen.ReadPixel(9, 20), 0);
    EXPECT_EQ(screen.ReadPixel(16, 24), 0);
    EXPECT_EQ(screen.ReadPixel(12, 25), 0);
  }
}

TEST(BoxTest, BoxesAreClippedToTheScreen) {
  Screen screen = GraphicsScreen(ScreenMode::Graphics320x200);
  screen.DrawLine(-10, -10, 400, 150, 9, LineShape::Box);
  // Only the bottom edge (row 150) is on the screen: the others lie off it.
  std::set<Point> bottom;
  for (int x = 0; x < 320; ++x) bottom.insert({x, 150});
  EXPECT_EQ(PixelsOf(screen, 9), bottom);
  // Both sides span the entire int range, so a width computed as x2 - x1 + 1 would overflow an
  // int. The box must simply cover the screen.
  screen.DrawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 10, LineShape::FilledBox);
  EXPECT_EQ(PixelsOf(screen, 10).size(), 320u * 200u);
}

// The screen's pixels, for comparing whole screens at once.
std::vector<std::uint8_t> AllPixels(Screen& screen) {
  // The span holds one byte per pixel, row after row, so the pixel (x, y) of a 640-wide screen is
  // at y * 640 + x. Copying it gives the caller a vector that does not depend on the screen's
  // storage.
  const std::span<const std::uint8_t> pixels = screen.GraphicsPixels();
  return {pixels.begin(), pixels.end()};
}

// Filled boxes of every width from 1 to 70 pixels (short rows are stored differently from long
// ones), starting at every offset within a word and reaching the right edge: exactly their
// pixels change, over what was there before.
TEST(BoxTest, FilledBoxesOfEveryWidthCoverExactlyTheirPixels) {
  for (int width = 1; width <= 70; ++width)
    for (const int left : {0, 1, 3, 7, 8, 640 - width, 600}) {
      Screen screen = GraphicsScreen();
      // The background is colour 5 and not 0, so that neighbouring pixels wrongly cleared would
      // show up as well as pixels wrongly set.
      screen.DrawLine(0, 0, 639, 479, 5, LineShape::FilledBox);
      screen.DrawLine(left, 10, left + width - 1, 12, 9, LineShape::FilledBox);
      std::vector<std::uint8_t> expected(640 * 480, 5);
      // A box starting at 600 passes the right edge once it is wider than 40, hence the limit of
      // 640. Without it the expected pixels would run on into the next row.
      for (int y = 10; y <= 12; ++y)
        for (int x = left; x < std::min(left + width, 640); ++x)
          expected[static_cast<std::size_t>(y * 640 + x)] = 9;
      ASSERT_EQ(AllPixels(screen), expected) << width << " from " << left;
    }
}

TEST(BoxTest, UnknownShapeIsErrorFive) {
  Screen screen = GraphicsScreen();
  // The value 3 is none of the known shapes. It must be refused before anything is drawn, as the
  // empty set below shows.
  EXPECT_EQ(ErrorNumberOf([&] { screen.DrawLine(1, 1, 5, 5, 1, static_cast<LineShape>(3)); }), 5);
  EXPECT_TRUE(PixelsOf(screen, 1).empty());
}

// The ring of a circle drawn alone, as offsets from its centre.
std::set<Point> RingOf(double radius, int cx = 320, int cy = 240) {
  // Each call has its own screen, so colour 13 belongs to this circle alone. At the default centre
  // a radius of up to 239 fits without clipping, because row 240 + 239 = 479 is the last.
  Screen screen = GraphicsScreen();
  screen.DrawCircle(cx, cy, radius, 13);
  std::set<Point> ring;
  for (const auto& [x, y] : PixelsOf(screen, 13)) ring.insert({x - cx, y - cy});
  return ring;
}

TEST(CircleTest, RadiusIsRoundedHalfToEven) {
  struct Case {
    double radius;
    int rounded;
  };
  // Ties go to the even neighbour: 4.5 and 2.5 round down to 4 and 2, while 5.5 rounds up to 6. A
  // radius of 0.4 becomes 0, where all four extremes are the centre itself.
  for (const Case& c : {Case{5.0, 5}, Case{5.4, 5}, Case{4.5, 4}, Case{5.5, 6}, Case{2.5, 2},
                        Case{0.4, 0}, Case{12.51, 13}}) {
    const std::set<Point> ring = RingOf(c.radius);
    const int r = c.rounded;
    for (const Point& extreme : {Point{r, 0}, Point{-r, 0}, Point{0, r}, Point{0, -r}})
      EXPECT_TRUE(ring.count(extreme)) << c.radius;
    // The first check keeps the ring inside its bounding square, and the second keeps each pixel
    // within 0.75 of the true circle.
    for (const auto& [x, y] : ring) {
      EXPECT_LE(std::max(std::abs(x), std::abs(y)), r) << c.radius;
      EXPECT_NEAR(std::hypot(x, y), r, 0.75) << c.radius;
    }
  }
  EXPECT_EQ(RingOf(0.0), (std::set<Point>{{0, 0}}));
}

TEST(CircleTest, RingsAreSymmetricAndClosed) {
  for (double radius : {1.0, 3.0, 5.0, 8.0, 17.0, 50.0}) {
    const std::set<Point> ring = RingOf(radius);
    // These four mirrors are enough: applied to every point in turn, they also imply the remaining
    // reflections, such as (-x, -y), and so all eight octants.
    for (const auto& [x, y] : ring)
      for (const Point& mirror : {Point{-x, y}, Point{x, -y}, Point{y, x}, Point{-y, -x}})
        EXPECT_TRUE(ring.count(mirror)) << radius << ": " << x << "," << y;
    // Closed: from the centre, steps to the four neighbours that avoid the ring never get out.
    const int r = static_cast<int>(radius);
    // The set of reached points also marks what has been visited, so no point is queued twice.
    std::set<Point> reached = {{0, 0}};
    std::vector<Point> todo = {{0, 0}};
    while (!todo.empty()) {
      const auto [x, y] = todo.back();
      todo.pop_back();
      // A point this far from the centre can only be reached through a gap, and stopping here also
      // ends a search that would otherwise go on without limit. For radius 1 only the centre may
      // be reached.
      ASSERT_LT(std::max(std::abs(x), std::abs(y)), r) << radius << ": escaped";
      for (const Point& next : {Point{x + 1, y}, Point{x - 1, y}, Point{x, y + 1}, Point{x, y - 1}})
        if (!ring.count(next) && reached.insert(next).second) todo.push_back(next);
    }
  }
}

TEST(CircleTest, CirclesAreClippedToTheScreen) {
  Screen screen = GraphicsScreen();
  // The circle covers columns -3 to 7 and rows 472 to 482, so just the left and bottom edges cut
  // it, and the filter below tests only those two.
  screen.DrawCircle(2, 477, 5, 12);  // near a corner: only the part on the screen
  std::set<Point> expected;
  for (const auto& [x, y] : RingOf(5, 320, 240))
    if (2 + x >= 0 && 477 + y < 480) expected.insert({2 + x, 477 + y});
  EXPECT_EQ(PixelsOf(screen, 12), expected);
  screen.ClearScreen();
  // A radius of 1e300 fits no integer type, and neither a negative radius nor a NaN describes a
  // circle. All three calls must return without an error and draw nothing.
  screen.DrawCircle(INT_MAX, INT_MIN, 1e300, 12);
  screen.DrawCircle(100, 100, -3, 12);
  screen.DrawCircle(100, 100, std::nan(""), 12);
  EXPECT_TRUE(PixelsOf(screen, 12).empty());
}

// Rings around centres beside, near and far off every edge and corner, small and large, and
// rings that just touch an edge from within or just cross it: each shows exactly the points of
// its ring that fall on the screen, none lost to the test that skips rings which cannot reach
// it, none stored beyond an edge.
TEST(CircleTest, RingsOffTheScreenShowExactlyTheirPartOnIt) {
  // The half diagonal of the screen is hypot(320, 240) = 400, so the radii from 399 to 402
  // straddle the point where a centred ring leaves the corners. 803 is more than the full diagonal
  // of 800, so such a ring misses the screen from any centre on it.
  for (const int r : {5, 30, 399, 400, 401, 402, 803})
    for (const int cx :
         {-r - 2, -r + 2, -3, r - 1, r, 320, 639 - r, 640 - r, 642, 639 + r, 641 + r})
      for (const int cy : {-r - 2, -r + 2, -3, r - 1, r, 240, 479 - r, 480 - r, 482, 479 + r}) {
        // With cx = r the leftmost point is on column 0, and with r - 1 it is one column outside.
        // With 639 + r the ring touches the last column from beyond, and with 641 + r it misses it
        // by two.
        Screen screen = GraphicsScreen();
        screen.DrawCircle(cx, cy, r, 11);
        std::vector<std::uint8_t> expected(640 * 480, 0);
        // The expected points get their own bounds test in 64-bit arithmetic, so this compares
        // placing and clipping only. The shape of the rings is checked by the tests above.
        ForEachMidpointCirclePoint(r, [&](std::int64_t x, std::int64_t y) {
          if (cx + x >= 0 && cx + x < 640 && cy + y >= 0 && cy + y < 480)
            expected[static_cast<std::size_t>((cy + y) * 640 + cx + x)] = 11;
        });
        ASSERT_EQ(AllPixels(screen), expected) << r << " at " << cx << "," << cy;
      }
}

TEST(CircleTest, CirclesOnTheSmallScreenAreRoundToo) {
  Screen screen = GraphicsScreen(ScreenMode::Graphics320x200);
  screen.DrawCircle(100, 100, 7, 250);
  const std::set<Point> pixels = PixelsOf(screen, 250);
  // The radius is 7 pixels both across and down, with no correction for the shape of the pixels,
  // so the ring has as many points as on the large screen.
  EXPECT_TRUE(pixels.count({107, 100}));
  EXPECT_TRUE(pixels.count({100, 107}));
  EXPECT_TRUE(pixels.count({100, 93}));
  EXPECT_EQ(pixels.size(), RingOf(7).size());
}

}  // namespace
}  // namespace dotveil
