// The stereo views of a picture over its depth: which way and how far near points move in each
// view, the nearer of two points on one pixel, holes filled from the farther side, and the pair
// shown side by side, as an anaglyph and as the frames of a wiggle.
#include "animation/stereo_views.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "animation_frames.h"
#include "decoded_animation.h"
#include "support/temp_folder.h"

namespace dotveil {
namespace {

using testing::PaletteColour;

// A picture whose every pixel has its own colour, so that a view shows where each came from.
RgbFrame NumberedPicture(int width, int height, int first_colour = 0) {
  RgbFrame picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.at(x, y) = PaletteColour(first_colour + y * width + x);
  return picture;
}

// A depth map that is the far plane but for the given depths on the columns [from, to) of row 0.
struct DepthSpan {
  int from;
  int to;
  double z;
};

DepthField DepthOfRowZero(int width, int height, const std::vector<DepthSpan>& spans) {
  DepthField depth(width, height);
  for (const DepthSpan& span : spans)
    for (int x = span.from; x < span.to; ++x) depth.at(x, 0) = span.z;
  return depth;
}

TEST(StereoViewsTest, NearPointsMoveRightInTheLeftViewAndLeftInTheRightViewByTheirDisparity) {
  struct Case {
    const char* name;
    StereoGeometry geometry;
    double z;
    int disparity;  // s(0) - s(z), worked out by hand from s(z) = round((1 - mu z) E / (2 - mu z))
  };
  const Case cases[] = {
      {"the defaults at the near plane: 125 - 100", StereoGeometry(), 1.0, 25},
      {"an odd disparity: 20 - round(13.33)", StereoGeometry(40, 0.5, false), 1.0, 7},
      {"an even disparity: 24 - 16", StereoGeometry(48, 0.5, false), 1.0, 8},
      {"halfway: 20 - round(17.14)", StereoGeometry(40, 0.5, false), 0.5, 3},
      // Crossed eyes swap the views instead of turning the depth round.
      {"cross-eyed geometry", StereoGeometry(40, 0.5, true), 1.0, 7},
      // Depths beyond the map's range are taken at its ends.
      {"beyond the near plane", StereoGeometry(40, 0.5, false), 3.0, 7},
  };
  constexpr int kWidth = 96;
  constexpr int kHeight = 2;
  constexpr int kSquareFrom = 40;
  constexpr int kSquareTo = 56;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RgbFrame picture = NumberedPicture(kWidth, kHeight);
    const DepthField depth = DepthOfRowZero(kWidth, kHeight, {{kSquareFrom, kSquareTo, c.z}});
    const StereoPair views = MakeStereoViews(picture, depth, c.geometry);
    ASSERT_EQ(views.left.width_px, kWidth);
    ASSERT_EQ(views.left.height_px, kHeight);
    ASSERT_EQ(views.right.width_px, kWidth);
    ASSERT_EQ(views.right.height_px, kHeight);
    // Half of the disparity each way, the odd pixel to the left view.
    const int to_right = (c.disparity + 1) / 2;
    const int to_left = c.disparity / 2;
    for (int x = kSquareFrom; x < kSquareTo; ++x) {
      EXPECT_EQ(views.left.at(x + to_right, 0), picture.at(x, 0)) << "left view, column " << x;
      EXPECT_EQ(views.right.at(x - to_left, 0), picture.at(x, 0)) << "right view, column " << x;
    }
    // The far plane stays put: the columns the square neither reaches nor leaves, and the flat row.
    for (int x = 0; x < kWidth; ++x) {
      const bool near_square = x >= kSquareFrom - c.disparity && x < kSquareTo + c.disparity;
      if (!near_square) {
        EXPECT_EQ(views.left.at(x, 0), picture.at(x, 0)) << "left view, column " << x;
        EXPECT_EQ(views.right.at(x, 0), picture.at(x, 0)) << "right view, column " << x;
      }
      EXPECT_EQ(views.left.at(x, 1), picture.at(x, 1)) << "left view, flat row, column " << x;
      EXPECT_EQ(views.right.at(x, 1), picture.at(x, 1)) << "right view, flat row, column " << x;
    }
  }
}

TEST(StereoViewsTest, TheFarPlaneAndDepthsThatAreNotNumbersStayPut) {
  constexpr int kWidth = 24;
  const RgbFrame picture = NumberedPicture(kWidth, 1);
  for (const double z : {0.0, -2.0, std::nan("")}) {
    SCOPED_TRACE(std::to_string(z));
    const StereoPair views = MakeStereoViews(picture, DepthOfRowZero(kWidth, 1, {{8, 16, z}}),
                                             StereoGeometry(40, 0.5, false));
    EXPECT_TRUE(views.left.values == picture.values);
    EXPECT_TRUE(views.right.values == picture.values);
  }
}

// Where each column of a view row takes its colour from, run after run from column 0: the
// picture's column x + offset, or one fixed picture column (a hole's fill).
struct ColumnRun {
  int end;  // the first column after the run
  int offset;
  int fixed = -1;
};

std::vector<Rgb8> ExpectedRow(const RgbFrame& picture, const std::vector<ColumnRun>& runs) {
  std::vector<Rgb8> row;
  int x = 0;
  for (const ColumnRun& run : runs)
    for (; x < run.end; ++x)
      row.push_back(picture.at(run.fixed >= 0 ? run.fixed : x + run.offset, 0));
  return row;
}

std::vector<Rgb8> RowZero(const RgbFrame& view) {
  return std::vector<Rgb8>(view.values.begin(), view.values.begin() + view.width_px);
}

TEST(StereoViewsTest, NearerPointsWinAndHolesTakeTheColourOfTheirFartherSide) {
  // E = 40 and mu = 1/2: the near plane moves 4 columns right in the left view and 3 left in the
  // right view, depth 1/2 moves 2 and 1.
  struct Case {
    const char* name;
    std::vector<DepthSpan> depth;
    std::vector<ColumnRun> left;
    std::vector<ColumnRun> right;
  };
  const std::vector<Case> cases = {
      {"a near square over the far plane",
       {{10, 16, 1.0}},
       // Left view: the hole left of the square takes the far column 9, the square covers the
       // far columns 16..19.
       {{10, 0}, {14, 0, 9}, {20, -4}, {32, 0}},
       // Right view: the square covers the far columns 7..9, the hole right of it takes the far
       // column 16.
       {{7, 0}, {13, 3}, {16, 0, 16}, {32, 0}}},
      {"a near square on a middle step",
       {{8, 20, 0.5}, {12, 16, 1.0}},
       // Left view: the near square lands on the middle step's columns 16 and 17 (which come
       // after it), the hole between the two takes the middle step's column 11, not the square.
       {{8, 0}, {10, 0, 7}, {14, -2}, {16, 0, 11}, {20, -4}, {22, -2}, {32, 0}},
       // Right view: the near square lands on the middle step's columns 10 and 11 (which come
       // before it); the hole right of the square takes the middle step's column 16, the one
       // right of the step the far column 20.
       {{7, 0}, {9, 1}, {13, 3}, {15, 0, 16}, {19, 1}, {20, 0, 20}, {32, 0}}},
  };
  constexpr int kWidth = 32;
  const StereoGeometry geometry(40, 0.5, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RgbFrame picture = NumberedPicture(kWidth, 1);
    const StereoPair views = MakeStereoViews(picture, DepthOfRowZero(kWidth, 1, c.depth), geometry);
    EXPECT_TRUE(RowZero(views.left) == ExpectedRow(picture, c.left)) << "left view";
    EXPECT_TRUE(RowZero(views.right) == ExpectedRow(picture, c.right)) << "right view";
  }
}

TEST(StereoViewsTest, APictureAndADepthMapOfDifferentSizesAreRefused) {
  const RgbFrame picture = NumberedPicture(8, 6);
  for (const DepthField& depth : {DepthField(7, 6), DepthField(8, 5), DepthField()}) {
    EXPECT_THROW(MakeStereoViews(picture, depth, StereoGeometry()), std::invalid_argument);
  }
}

// Two views that differ everywhere, each pixel in its own colour.
StereoPair DistinctViews(int width, int height) {
  return StereoPair{NumberedPicture(width, height), NumberedPicture(width, height, 1000)};
}

TEST(StereoViewsTest, SideBySidePutsTheLeftViewOnTheLeftOrSwapsThem) {
  constexpr int kWidth = 5;
  constexpr int kHeight = 3;
  const StereoPair views = DistinctViews(kWidth, kHeight);
  struct Case {
    SideBySideOrder order;
    const RgbFrame* on_the_left;
    const RgbFrame* on_the_right;
  };
  for (const Case& c : {Case{SideBySideOrder::kLeftViewLeft, &views.left, &views.right},
                        Case{SideBySideOrder::kRightViewLeft, &views.right, &views.left}}) {
    SCOPED_TRACE(c.order == SideBySideOrder::kLeftViewLeft ? "left view left" : "swapped");
    const RgbFrame both = SideBySide(views, c.order);
    ASSERT_EQ(both.width_px, 2 * kWidth);
    ASSERT_EQ(both.height_px, kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        EXPECT_EQ(both.at(x, y), c.on_the_left->at(x, y)) << x << ", " << y;
        EXPECT_EQ(both.at(kWidth + x, y), c.on_the_right->at(x, y)) << x << ", " << y;
      }
    }
  }
}

TEST(StereoViewsTest, AnaglyphTakesRedFromTheLeftViewAndGreenAndBlueFromTheRight) {
  constexpr int kWidth = 4;
  constexpr int kHeight = 2;
  StereoPair views{RgbFrame(kWidth, kHeight), RgbFrame(kWidth, kHeight)};
  // Every channel of either view its own value, so that a channel taken from the wrong view or
  // put in the wrong place shows.
  for (int i = 0; i < kWidth * kHeight; ++i) {
    const auto n = static_cast<std::uint8_t>(i);
    views.left.values[i] =
        Rgb8{static_cast<std::uint8_t>(10 + n), static_cast<std::uint8_t>(40 + n),
             static_cast<std::uint8_t>(70 + n)};
    views.right.values[i] =
        Rgb8{static_cast<std::uint8_t>(100 + n), static_cast<std::uint8_t>(130 + n),
             static_cast<std::uint8_t>(160 + n)};
  }
  const RgbFrame mixed = Anaglyph(views);
  ASSERT_EQ(mixed.width_px, kWidth);
  ASSERT_EQ(mixed.height_px, kHeight);
  for (int i = 0; i < kWidth * kHeight; ++i) {
    const Rgb8 expected{views.left.values[i].red, views.right.values[i].green,
                        views.right.values[i].blue};
    EXPECT_EQ(mixed.values[i], expected) << "pixel " << i;
  }
}

TEST(StereoViewsTest, ViewsOfDifferentSizesAreRefused) {
  const StereoPair views{NumberedPicture(4, 3), NumberedPicture(3, 4)};
  EXPECT_THROW(SideBySide(views, SideBySideOrder::kLeftViewLeft), std::invalid_argument);
  EXPECT_THROW(Anaglyph(views), std::invalid_argument);
}

TEST(StereoViewsTest, AWiggleAlternatesTheViewsLeftFirstInTheFileWritten) {
  constexpr int kAlternations = 3;
  const StereoPair views = DistinctViews(12, 8);
  for (const char* output : {"wiggle.webp", "wiggle.gif"}) {
    SCOPED_TRACE(output);
    const testing::TempFolder folder;
    const AnimationFormat format = AnimationFormatFor(output);
    const std::unique_ptr<FrameSink> sink =
        MakeFrameSink(format, folder / output, FrameSinkOptions{});
    AddWiggle(*sink, views, kAlternations);
    sink->Finish();
    const testing::DecodedAnimation decoded = format == AnimationFormat::kWebp
                                                  ? testing::DecodeWebp(folder / output)
                                                  : testing::DecodeGif(folder / output);
    ASSERT_EQ(decoded.frames.size(), static_cast<std::size_t>(2 * kAlternations));
    for (std::size_t k = 0; k < decoded.frames.size(); ++k) {
      const RgbFrame& expected = k % 2 == 0 ? views.left : views.right;
      EXPECT_TRUE(decoded.frames[k].values == expected.values) << "frame " << k;
    }
  }
}

TEST(StereoViewsTest, AWiggleNeedsAnAlternation) {
  const testing::TempFolder folder;
  const std::unique_ptr<FrameSink> sink =
      MakeFrameSink(AnimationFormat::kWebp, folder / "w.webp", FrameSinkOptions{});
  for (const int alternations : {0, -1}) {
    EXPECT_THROW(AddWiggle(*sink, DistinctViews(4, 4), alternations), std::invalid_argument);
  }
  EXPECT_EQ(sink->frames_added(), 0);
}

}  // namespace
}  // namespace dotveil
