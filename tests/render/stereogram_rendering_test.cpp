// The two renderings over a known pattern: which pixels they copy, from where, and which they
// must leave alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <span>
#include <vector>
#include <stdexcept>

#include "render/stereogram_renderer.h"
#include "render_fixture.h"

namespace dotveil {
namespace {

using testing::KnownPattern;
using testing::PixelChanges;

// Starts a test from the known pattern and two planes of zeros; tests that render several cases
// restore these themselves. A depth used here must give copies whose colour differs from the pixel
// they cover. In the preview, which also moves pixels up a row, depth 6 would go unseen: the
// colours differ by 3 - 7 x 6 = -39, a multiple of 13.
class RenderingTest : public ::testing::Test, public testing::RenderFixture {
 protected:
  void SetUp() override { FillKnownPattern(); }
  DepthPlane plane1_;
  DepthPlane plane2_;
};

// Depth 0 has to mean no copy, not a copy by 0 columns: in the preview that would still lift the
// pixel from the row below and change the picture.
TEST_F(RenderingTest, ZeroPlanesLeaveThePatternInBothRenderings) {
  for (RenderMode rendering : {RenderMode::FullScreen, RenderMode::Preview}) {
    RenderStereogram(device(), rendering, plane1_, plane2_);
    EXPECT_TRUE(ChangesFromKnownPattern().empty());
  }
}

// The copies of one preview point at picture (x, y) with depth d, from the given columns.
PixelChanges PreviewCopies(int y, int d, std::initializer_list<int> sources) {
  // A copy lands d columns to the right and one row up. For y = 50, d = 3 and source 200, pixel
  // (203, 190) turns from colour 1 into 9, the colour of (200, 191). The colours come from the
  // untouched pattern, so this holds only while no copy reads a pixel that another has written.
  PixelChanges changes;
  for (int s : sources) changes[{s + d, y + 140}] = KnownPattern(s, y + 141);
  return changes;
}

TEST_F(RenderingTest, PreviewCopiesFromEveryStripLeftOfTheColumn) {
  struct Case {
    int column;
    std::initializer_list<int> sources;
  };
  // Sources start 160 columns right of the picture column and step left by 80 while they are at
  // least 0: column 100 gives 260, 180, 100 and 20. Columns 40 and 280 are the two ends of the
  // drawn range.
  for (const Case& c : {Case{40, {200, 120, 40}}, Case{280, {440, 360, 280, 200, 120, 40}},
                        Case{100, {260, 180, 100, 20}}}) {
    SCOPED_TRACE(c.column);
    FillKnownPattern();
    // Without a fresh plane, the column of the previous case would be drawn again.
    plane1_ = DepthPlane();
    plane1_.at(c.column, 50) = 3;
    RenderStereogram(device(), RenderMode::Preview, plane1_, plane2_);
    EXPECT_EQ(ChangesFromKnownPattern(), PreviewCopies(50, 3, c.sources));
  }
}

TEST_F(RenderingTest, PreviewPictureRowsComeFromBothPlanes) {
  plane1_.at(120, 0) = 2;   // picture row 0
  plane1_.at(120, 99) = 4;  // picture row 99
  plane2_.at(120, 98) = 5;  // picture row 199
  RenderStereogram(device(), RenderMode::Preview, plane1_, plane2_);
  // merge leaves behind any key already present; the three points lie on different rows, so
  // nothing is lost.
  PixelChanges expected = PreviewCopies(0, 2, {280, 200, 120, 40});
  expected.merge(PreviewCopies(99, 4, {280, 200, 120, 40}));
  expected.merge(PreviewCopies(199, 5, {280, 200, 120, 40}));
  EXPECT_EQ(ChangesFromKnownPattern(), expected);
}

// Picture row 100 belongs to neither plane. Rows are drawn from the bottom up, and the depth read
// for row 101 stays in force for it.
TEST_F(RenderingTest, PreviewRow100TakesTheDepthOfRow101) {
  plane2_.at(100, 0) = 2;  // picture row 101, and so row 100 too
  RenderStereogram(device(), RenderMode::Preview, plane1_, plane2_);
  PixelChanges expected = PreviewCopies(101, 2, {260, 180, 100, 20});
  expected.merge(PreviewCopies(100, 2, {260, 180, 100, 20}));
  EXPECT_EQ(ChangesFromKnownPattern(), expected);
}

// The preview reads columns 40 to 280, rows 0 to 99 of plane 1 and rows 0 to 98 of plane 2 (199 -
// 101 = 98). The cells around these get depths that must have no effect, though the full-screen
// rendering does read rows 99 and 100 of plane 2.
TEST_F(RenderingTest, PreviewIgnoresThePlaneCellsOutsideItsPicture) {
  for (int c = 0; c < kPlaneColumns; ++c) {
    plane1_.at(c, 100) = 5;
    plane2_.at(c, 99) = 5;
    plane2_.at(c, 100) = 5;
  }
  for (int r = 0; r < kPlaneRows; ++r) {
    for (int c = 0; c < 40; ++c) plane1_.at(c, r) = plane2_.at(c, r) = 7;
    for (int c = 281; c < kPlaneColumns; ++c) plane1_.at(c, r) = plane2_.at(c, r) = 7;
  }
  RenderStereogram(device(), RenderMode::Preview, plane1_, plane2_);
  EXPECT_TRUE(ChangesFromKnownPattern().empty());
}

// The four copies of one full-screen block at (s, y) with depth d >= 2 (no overlap).
PixelChanges BlockCopies(int y, int d, std::initializer_list<int> sources) {
  // Unlike the preview, a block stays on its own rows. At depth 1 its left column would land on
  // its right one before that was read, so such blocks need their own expectation.
  PixelChanges changes;
  for (int s : sources)
    for (int row : {y, y + 1})
      for (int column : {s, s + 1}) changes[{column + d, row}] = KnownPattern(column, row);
  return changes;
}

TEST_F(RenderingTest, FullScreenCopiesABlockFromEveryStripLeftOfTheColumn) {
  struct Case {
    int plane_column;
    std::initializer_list<int> sources;
  };
  for (const Case& c : {Case{40, {80, 0}}, Case{280, {560, 480, 400, 320, 240, 160, 80, 0}}}) {
    SCOPED_TRACE(c.plane_column);
    FillKnownPattern();
    plane1_ = DepthPlane();
    // The screen column is twice the plane column, so 40 starts at 80 and 280 at 560. Row 5 / 2.4
    // = 2.08 rounds to plane row 2, while rows 3 and 7 round to 1 and 3.
    plane1_.at(c.plane_column, 2) = 3;  // screen rows 5 and 6
    RenderStereogram(device(), RenderMode::FullScreen, plane1_, plane2_);
    EXPECT_EQ(ChangesFromKnownPattern(), BlockCopies(5, 3, c.sources));
  }
}

// The order of the four copies shows at depth 1. In the top row the left pixel is copied first, so
// the right copy reads the colour just written and s appears twice. In the bottom row the right
// pixel goes first, which gives a true shift.
TEST_F(RenderingTest, FullScreenDepthOneSmearsTheTopRowAndShiftsTheBottomRow) {
  plane1_.at(100, 2) = 1;  // screen column 200, rows 5 and 6
  RenderStereogram(device(), RenderMode::FullScreen, plane1_, plane2_);
  PixelChanges expected;
  for (int s : {200, 120, 40}) {
    expected[{s + 1, 5}] = KnownPattern(s, 5);
    expected[{s + 2, 5}] = KnownPattern(s, 5);
    expected[{s + 1, 6}] = KnownPattern(s, 6);
    expected[{s + 2, 6}] = KnownPattern(s + 1, 6);
  }
  EXPECT_EQ(ChangesFromKnownPattern(), expected);
}

TEST_F(RenderingTest, FullScreenTakesEachPlaneRowForItsScreenRows) {
  struct Case {
    bool upper_plane;
    int plane_row;
    std::set<int> screen_rows;
  };
  // Screen rows go in pairs from an odd row y, and the plane row is y / 2.4, less 100 for plane 2,
  // rounded. Rows 11 and 13 give 4.58 and 5.42, both 5, so one plane row can serve two pairs. Row
  // 239 gives 99.58, hence row 100 of plane 1.
  const Case cases[] = {
      {true, 0, {1, 2}},           {true, 4, {9, 10}},
      {true, 5, {11, 12, 13, 14}}, {true, 99, {237, 238}},
      {true, 100, {239, 240}},     {false, 0, {241, 242}},
      {false, 1, {243, 244}},      {false, 5, {251, 252, 253, 254}},
      {false, 99, {477, 478}},     {false, 100, {479}},  // row 480 lies below the screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << (c.upper_plane ? "plane 1 row " : "plane 2 row ") << c.plane_row);
    FillKnownPattern();
    DepthPlane upper;
    DepthPlane lower;
    (c.upper_plane ? upper : lower).at(150, c.plane_row) = 4;
    RenderStereogram(device(), RenderMode::FullScreen, upper, lower);
    std::set<int> changed_rows;
    for (const auto& [point, colour] : ChangesFromKnownPattern()) changed_rows.insert(point.second);
    EXPECT_EQ(changed_rows, c.screen_rows);
  }
}

// The fill leaves row 100 of both planes at 0, and that is the row screen rows 239 and 479 round
// to. Row 0 is in no pair, as the pairs begin at row 1. The second list checks the nearest rows
// that must change.
TEST_F(RenderingTest, FullScreenKeepsRows0And239And240And479WhenRow100IsZero) {
  for (int r = 0; r < kStoredPlaneRows; ++r)
    for (int c = 0; c < kPlaneColumns; ++c) plane1_.at(c, r) = plane2_.at(c, r) = 5;
  RenderStereogram(device(), RenderMode::FullScreen, plane1_, plane2_);
  std::set<int> changed_rows;
  for (const auto& [point, colour] : ChangesFromKnownPattern()) changed_rows.insert(point.second);
  for (int row : {0, 239, 240, 479}) EXPECT_FALSE(changed_rows.contains(row)) << row;
  for (int row : {1, 238, 241, 478}) EXPECT_TRUE(changed_rows.contains(row)) << row;
}

// Copies have to be clipped by column. A target of 700 taken as an offset into the pixels would
// come out at column 60 of the next row. The extreme depths also test that adding a source column
// does not overflow.
TEST_F(RenderingTest, CopiesBeyondTheScreenChangeNothing) {
  for (std::int16_t depth : {std::int16_t{-32768}, std::int16_t{700}, std::int16_t{32767}}) {
    SCOPED_TRACE(depth);
    for (RenderMode rendering : {RenderMode::FullScreen, RenderMode::Preview}) {
      FillKnownPattern();
      DepthPlane plane;
      for (int r = 0; r < kPlaneRows; ++r)
        for (int c = 0; c < kPlaneColumns; ++c) plane.at(c, r) = depth;
      RenderStereogram(device(), rendering, plane, plane);
      EXPECT_TRUE(ChangesFromKnownPattern().empty());
    }
  }
}

// The sources are the same as for a positive depth; only the target moves, from 260 to 257 for the
// first.
TEST_F(RenderingTest, NegativeDepthCopiesToTheLeft) {
  plane1_.at(100, 50) = -3;
  RenderStereogram(device(), RenderMode::Preview, plane1_, plane2_);
  EXPECT_EQ(ChangesFromKnownPattern(), PreviewCopies(50, -3, {260, 180, 100, 20}));
}

// A host that brings the window up to date at every chance and keeps the last picture it got.
class WatchingHost : public testing::TestHost {
 public:
  // Calls the base as well, so that presents() goes on counting, and copies the pixels because the
  // drawing continues after the call.
  void Present(const Frame& frame) override {
    TestHost::Present(frame);
    shown.assign(frame.pixels.begin(), frame.pixels.end());
  }
  // Each reading is one second after the last, so pictures spaced by a shorter interval fall due
  // at each look, without any real waiting.
  std::chrono::steady_clock::time_point SteadyNow() override {
    return now += std::chrono::seconds(1);
  }
  std::vector<std::uint8_t> shown;
  std::chrono::steady_clock::time_point now{};
};

TEST(RenderingPresentTest, TheWindowShowsTheDrawingAsItGoesAndThenTheWholePicture) {
  DepthPlane plane;
  for (std::int16_t& value : plane.words()) value = 4;
  for (RenderMode mode : {RenderMode::FullScreen, RenderMode::Preview}) {
    for (DrawingOrder order : {DrawingOrder::AsWatched, DrawingOrder::Fastest}) {
      WatchingHost host;
      Device device(host);
      device.SetScreenMode(ScreenMode::Graphics640x480);
      for (int y = 0; y < testing::kScreenHeight; ++y)
        for (int x = 0; x < testing::kScreenWidth; ++x)
          device.screen().PlotPixel(x, y, KnownPattern(x, y));
      device.PresentNow();
      const int presents_before = host.presents();
      RenderStereogram(device, mode, plane, plane, order);
      // More than one extra picture is required, since a single one could be just the finished
      // drawing.
      EXPECT_GT(host.presents(), presents_before + 1) << "pictures shown while drawing";
      device.PresentNow();  // as the program does when it next waits for a key
      const Frame frame = device.screen().CurrentFrame();
      EXPECT_EQ(host.shown, std::vector<std::uint8_t>(frame.pixels.begin(), frame.pixels.end()));
    }
  }
}

// Bands of row pairs drawn apart, the lower band first (as a second thread may finish first),
// give the whole full-screen rendering and its count of pixel operations; bounds beyond the
// row pairs are clamped.
TEST_F(RenderingTest, RowPairBandsDrawnApartGiveTheWholeRendering) {
  for (int r = 0; r < kStoredPlaneRows; ++r)
    for (int c = 0; c < kPlaneColumns; ++c) {
      // Gives depths of 0 to 22 here and 0 to 18 below, so that skipped points, overlaps and plain
      // shifts all occur.
      plane1_.at(c, r) = static_cast<std::int16_t>((c * 7 + r * 3) % 23);
      plane2_.at(c, r) = static_cast<std::int16_t>((c * 5 + r * 11) % 19);
    }
  FillRandomPattern(3);
  RenderStereogram(device(), RenderMode::FullScreen, plane1_, plane2_, DrawingOrder::AsWatched);
  const Frame drawn = screen().CurrentFrame();
  // A copy is needed, because the same screen is refilled and drawn over below. Seed 3 brings back
  // the same starting pattern each time.
  const std::vector<std::uint8_t> whole(drawn.pixels.begin(), drawn.pixels.end());
  FillRandomPattern(3);
  // The span views the screen's own pixels, so each refill below shows through it and it need not
  // be fetched again.
  const std::span<std::uint8_t> pixels = device().screen().GraphicsPixels();
  const int all_steps = RenderFullScreenRowPairs(pixels, plane1_, plane2_, 0, kFullScreenRowPairs);
  EXPECT_GT(all_steps, 0);
  // The splits at 0 and at the full count leave one band empty, which must draw nothing and add no
  // steps.
  for (int split : {0, 1, kFullScreenRowPairs / 2, kFullScreenRowPairs - 1, kFullScreenRowPairs}) {
    SCOPED_TRACE(split);
    FillRandomPattern(3);
    // 1000 and -5 are clamped to the ends of the range. Bands share no screen rows, so neither
    // reads what the other wrote.
    const int steps = RenderFullScreenRowPairs(pixels, plane1_, plane2_, split, 1000) +
                      RenderFullScreenRowPairs(pixels, plane1_, plane2_, -5, split);
    EXPECT_EQ(steps, all_steps);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), whole.begin(), whole.end()));
  }
}

// A type of its own, so that EXPECT_THROW cannot be satisfied by some other runtime_error.
struct QuitDuringDrawing : std::runtime_error {
  QuitDuringDrawing() : std::runtime_error("quit") {}
};

TEST_F(RenderingTest, F10EndsTheDrawingMidway) {
  for (int r = 0; r < kStoredPlaneRows; ++r)
    for (int c = 0; c < kPlaneColumns; ++c) plane1_.at(c, r) = plane2_.at(c, r) = 5;
  // The key is already waiting when the drawing starts. The handler's exception has to pass out
  // through the renderer, and the pixels drawn up to then stay on the screen.
  device().ArmQuitKey("F10", [] { throw QuitDuringDrawing(); });
  device().keys().Push(ScanKey(scan::kF10));
  EXPECT_THROW(RenderStereogram(device(), RenderMode::FullScreen, plane1_, plane2_), QuitDuringDrawing);
  // The rightmost columns are drawn first; the leftmost block was never reached.
  EXPECT_EQ(Pixel(85, 1), KnownPattern(85, 1));
  // Plane column 280 starts at screen column 560, and depth 5 puts its copy at 565. Row 477 takes
  // row 99 of plane 2, the lowest one filled, so this pixel is among the first to change.
  EXPECT_NE(Pixel(565, 477), KnownPattern(565, 477));
}

}  // namespace
}  // namespace dotveil
