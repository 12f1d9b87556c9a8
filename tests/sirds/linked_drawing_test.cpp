// The drawing split over threads gives the picture of one thread, and the dots pattern's rows
// drawn alone are the rows of the whole pattern.
#include "sirds/linked_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "sirds/dot_patterns.h"

namespace dotveil {
namespace {

DepthField RoughField(int width, int height) {
  // Blocks of random depth: many edges, many points hidden from one eye.
  std::mt19937 random(5);
  DepthField field(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      field.at(x, y) = (x / 13 + y / 7) % 3 == 0 ? static_cast<double>(random() % 1000) / 999.0 : 0.0;
  return field;
}

TEST(LinkedDrawingTest, ThreadsChangeNothingInThePicture) {
  const DepthField field = RoughField(700, 90);
  const StereoGeometry geometry;
  const FreshRow<std::uint8_t> fresh = [](int y, std::span<const int>,
                                          std::span<std::uint8_t> row) {
    DrawDotRow(9, y, 90, row);
  };
  std::vector<std::uint8_t> one(700 * 90), several(700 * 90);
  DrawLinkedStereogram<std::uint8_t>(field, geometry, fresh, one, 1);
  for (unsigned threads : {0u, 2u, 7u, 90u, 200u}) {
    DrawLinkedStereogram<std::uint8_t>(field, geometry, fresh, several, threads);
    EXPECT_EQ(several, one) << threads << " threads";
  }
}

TEST(LinkedDrawingTest, ColouringOutwardAndWrappingChangeNothingWithThreads) {
  const DepthField field = RoughField(700, 90);
  const StereoGeometry geometry;
  for (const bool tileable : {false, true}) {
    OutwardColours<std::uint8_t> colours;
    colours.fresh = [](int y, std::span<const int> columns, std::span<std::uint8_t> row) {
      DrawDotPixels(9, y, 90, columns, row);
    };
    colours.tileable = tileable;
    std::vector<std::uint8_t> one(700 * 90), several(700 * 90);
    DrawLinkedStereogram<std::uint8_t>(field, geometry, colours, one, 1);
    for (unsigned threads : {0u, 3u, 90u}) {
      DrawLinkedStereogram<std::uint8_t>(field, geometry, colours, several, threads);
      EXPECT_EQ(several, one) << threads << " threads" << (tileable ? ", tileable" : "");
    }
  }
}

TEST(LinkedDrawingTest, AFlatFieldRepeatsAtTheFarSeparationEverywhereItCan) {
  const DepthField flat(400, 4);
  const StereoGeometry geometry;  // far separation 125
  std::vector<Rgb8> picture(400 * 4);
  const FreshRow<Rgb8> fresh = [](int y, std::span<const int>, std::span<Rgb8> row) {
    for (std::size_t x = 0; x < row.size(); ++x)
      row[x] = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(x >> 8),
                static_cast<std::uint8_t>(y)};
  };
  DrawLinkedStereogram<Rgb8>(flat, geometry, fresh, picture, 1);
  for (int y = 0; y < 4; ++y) {
    // The last 125 pixels of the row are free and keep their fresh colours; the rest copy them.
    for (int x = 0; x + 125 < 400; ++x)
      EXPECT_EQ(picture[static_cast<std::size_t>(y * 400 + x)],
                picture[static_cast<std::size_t>(y * 400 + x + 125)])
          << x << ", " << y;
    const Rgb8 last = picture[static_cast<std::size_t>(y * 400 + 399)];
    EXPECT_EQ(last, (Rgb8{143, 1, static_cast<std::uint8_t>(y)}));
  }
}

TEST(DotPatternsTest, RowsDrawnAloneAreThePatternsRowsAndSeedsDiffer) {
  const std::vector<std::uint8_t> pattern = DrawDotPattern(PatternKind::Dots, 50, 30, 77);
  std::vector<std::uint8_t> row(50);
  for (int y : {0, 13, 29}) {
    DrawDotRow(77, y, 30, row);
    EXPECT_TRUE(std::equal(row.begin(), row.end(), pattern.begin() + y * 50)) << y;
  }
  EXPECT_NE(DrawDotPattern(PatternKind::Dots, 50, 30, 78), pattern);
  // Some pixels of a row alone: the row's colours there, the rest left as it was.
  const std::vector<int> columns = {0, 1, 17, 18, 40, 49};
  for (int y : {0, 13, 29}) {
    std::vector<std::uint8_t> some(50, 200);
    DrawDotPixels(77, y, 30, columns, some);
    for (int x = 0; x < 50; ++x) {
      const bool drawn = std::find(columns.begin(), columns.end(), x) != columns.end();
      EXPECT_EQ(some[static_cast<std::size_t>(x)],
                drawn ? pattern[static_cast<std::size_t>(y * 50 + x)] : 200)
          << x << ", " << y;
    }
  }
  for (PatternKind kind : {PatternKind::Dots, PatternKind::Circles, PatternKind::Squares}) {
    const std::vector<std::uint8_t> drawn = DrawDotPattern(kind, 300, 200, 1);
    EXPECT_EQ(drawn, DrawDotPattern(kind, 300, 200, 1));
    // Colour numbers of the pattern only, and more than a few of them.
    std::vector<int> counts(256);
    for (std::uint8_t colour : drawn) ++counts[colour];
    for (int colour = kPatternColours; colour < 256; ++colour) EXPECT_EQ(counts[colour], 0);
    int used = 0;
    for (int colour = 1; colour < kPatternColours; ++colour) used += counts[colour] > 0;
    EXPECT_GE(used, 8);
  }
}

}  // namespace
}  // namespace dotveil
