// The decoder on pictures the tests build by copying: a pixel takes the colour of the pixel a
// separation to its left, so every pair at that separation is equal and nothing else is, beyond
// chance. The decoder must find that separation (the nearest repeat where a multiple repeats
// too), nothing in noise, and nothing where no pair fits in the picture.
#include "sirds/stereo_decoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <iterator>
#include <random>
#include <stdexcept>
#include <vector>

namespace dotveil {
namespace {

constexpr int kWidthPx = 300;
constexpr int kHeightPx = 24;

// Each pixel at x copies the pixel separation(x) to its left where there is one, else takes a
// random colour of the given number.
ColourGrid CopiedPicture(int width_px, int height_px, int colours,
                         const std::function<int(int x)>& separation) {
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> colour(0, colours - 1);
  ColourGrid grid(width_px, height_px);
  for (int y = 0; y < height_px; ++y)
    for (int x = 0; x < width_px; ++x) {
      const int s = separation ? separation(x) : 0;
      grid.at(x, y) =
          s > 0 && x >= s ? grid.at(x - s, y) : static_cast<std::uint64_t>(colour(random));
    }
  return grid;
}

struct CopyCase {
  const char* name;
  int colours;
  int step_at_px;  // pixels from here on copy at the second separation
  int first_separation;
  int second_separation;
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class DecoderCopyTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(DecoderCopyTest, FindsTheSeparationOfEveryPairedPoint) {
  const CopyCase& c = GetParam();
  const ColourGrid picture = CopiedPicture(kWidthPx, kHeightPx, c.colours, [&](int x) {
    return x < c.step_at_px ? c.first_separation : c.second_separation;
  });
  const DecoderWindow window;
  const SeparationGrid decoded = DecodeSeparations(picture, {15, 50}, window);
  ASSERT_EQ(decoded.width_px, kWidthPx);
  ASSERT_EQ(decoded.height_px, kHeightPx);
  int judged = 0;
  for (int y = 0; y < kHeightPx; ++y)
    for (int x = 0; x < kWidthPx; ++x) {
      // A point's pair is (x - s/2, x - s/2 + s); judge points whose window lies wholly among
      // pixels copied at one separation.
      const int margin = window.half_width_px + 1;
      const int s1 = c.first_separation;
      const int s2 = c.second_separation;
      int expected = 0;
      if (x - s1 / 2 - margin >= s1 && x - s1 / 2 + s1 + margin < c.step_at_px) expected = s1;
      if (x - s2 / 2 - margin >= c.step_at_px && x - s2 / 2 + s2 + margin < kWidthPx) expected = s2;
      if (expected == 0) continue;
      ++judged;
      EXPECT_EQ(decoded.at(x, y), expected) << "at " << x << ", " << y;
    }
  EXPECT_GT(judged, kWidthPx * kHeightPx / 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecoderCopyTest,
    ::testing::Values(CopyCase{"one_separation_many_colours", 256, kWidthPx, 40, 40},
                      CopyCase{"one_separation_two_colours", 2, kWidthPx, 40, 40},
                      CopyCase{"a_step_in_separation", 16, 150, 40, 33},
                      // Steps go to a shorter separation: a stretch copied at a longer one from
                      // pixels repeating at a shorter one repeats at both (an echo).
                      CopyCase{"a_step_in_black_and_white", 2, 150, 47, 33},
                      // 18 repeats at 36 too: the nearest repeat is the one a viewer fuses.
                      CopyCase{"the_nearest_repeat_wins", 16, kWidthPx, 18, 18}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Rows in blocks copied at separations of their own: the window's rows slide down the picture, so
// each row away from a block's edge sees only rows of its own block and finds its separation.
// Two colours make the window as tall as it gets.
TEST(DecoderTest, EachBlockOfRowsFindsItsOwnSeparation) {
  constexpr int kBlockRows = 12;
  const int separations[] = {20, 33, 45, 27, 38};
  constexpr int kBlocks = std::size(separations);
  ColourGrid picture(kWidthPx, kBlockRows * kBlocks);
  for (int block = 0; block < kBlocks; ++block) {
    const ColourGrid rows =
        CopiedPicture(kWidthPx, kBlockRows, 2, [&](int) { return separations[block]; });
    for (int y = 0; y < kBlockRows; ++y)
      for (int x = 0; x < kWidthPx; ++x) picture.at(x, block * kBlockRows + y) = rows.at(x, y);
  }
  const DecoderWindow window;
  const SeparationGrid decoded = DecodeSeparations(picture, {15, 50}, window);
  for (int block = 0; block < kBlocks; ++block) {
    const int s = separations[block];
    for (int y = block * kBlockRows + window.max_half_height_px;
         y < (block + 1) * kBlockRows - window.max_half_height_px; ++y)
      for (int x = s + s / 2 + window.half_width_px; x < kWidthPx - s / 2 - window.half_width_px;
           ++x)
        ASSERT_EQ(decoded.at(x, y), s) << "block " << block << ", pixel " << x << ", row " << y;
  }
}

// Told of each band as it is done: the bands come one at a time and cover every row once, the
// grid is the one decoded without being told, and a stop leaves every band not yet begun at 0.
TEST(DecoderTest, BandsAreToldAsTheyAreDoneAndCanStopTheDecoding) {
  const ColourGrid picture =
      CopiedPicture(kWidthPx, 70, 16, [](int x) { return x < 150 ? 30 : 41; });
  const SeparationGrid untold = DecodeSeparations(picture, {15, 50});
  for (const unsigned threads : {1u, 4u}) {
    std::vector<int> told_rows(static_cast<std::size_t>(picture.height_px), 0);
    bool overlapping = false;
    std::atomic<int> inside{0};
    const SeparationGrid told = DecodeSeparations(
        picture, {15, 50}, DecoderWindow{}, threads,
        [&](const SeparationGrid& decoded, int first_row, int end_row) {
          overlapping = overlapping || inside++ != 0;
          for (int y = first_row; y < end_row; ++y) {
            ++told_rows[static_cast<std::size_t>(y)];
            for (int x = 0; x < picture.width_px; ++x)
              EXPECT_EQ(decoded.at(x, y), untold.at(x, y)) << "told before it was done";
          }
          --inside;
          return true;
        });
    EXPECT_FALSE(overlapping) << threads << " threads";
    EXPECT_EQ(told_rows, std::vector<int>(told_rows.size(), 1)) << threads << " threads";
    EXPECT_EQ(told.values, untold.values) << threads << " threads";
  }

  int last_told_row = -1;
  const SeparationGrid stopped = DecodeSeparations(picture, {15, 50}, DecoderWindow{}, 1,
                                                   [&](const SeparationGrid&, int, int end_row) {
                                                     last_told_row = end_row - 1;
                                                     return false;
                                                   });
  ASSERT_GE(last_told_row, 0);
  ASSERT_LT(last_told_row, picture.height_px - 1);
  for (int y = 0; y < picture.height_px; ++y)
    for (int x = 0; x < picture.width_px; ++x)
      ASSERT_EQ(stopped.at(x, y), y <= last_told_row ? untold.at(x, y) : 0) << x << ", " << y;
}

TEST(DecoderTest, NoiseHasNoSeparation) {
  for (const int colours : {2, 16, 1 << 24}) {
    const SeparationGrid decoded =
        DecodeSeparations(CopiedPicture(kWidthPx, kHeightPx, colours, nullptr), {15, 50});
    EXPECT_GE(NoneFoundShare(decoded), 0.97) << colours << " colours";
  }
}

TEST(DecoderTest, NothingIsFoundWhereNoPairFitsInTheRow) {
  // 30 pixels wide: a pair 40 apart never fits; one 20 apart fits but the picture does not repeat.
  const ColourGrid picture = CopiedPicture(30, 5, 16, [](int) { return 40; });
  const SeparationGrid decoded = DecodeSeparations(picture, {40, 45});
  EXPECT_DOUBLE_EQ(NoneFoundShare(decoded), 1.0);
}

TEST(DecoderTest, ChanceFollowsTheNumberOfColours) {
  struct ChanceCase {
    int colours;
    double chance;
  };
  for (const auto& [colours, chance] : {ChanceCase{2, 0.5}, ChanceCase{16, 1.0 / 16}}) {
    // Copied at 40: that separation's share is one, the median over 15..50 is chance.
    const ColourGrid picture = CopiedPicture(kWidthPx, 64, colours, [](int) { return 40; });
    EXPECT_NEAR(ChanceOfEqualPairs(picture, {15, 50}), chance, 0.03) << colours << " colours";
  }
}

TEST(DecoderTest, WindowGrowsForFewColours) {
  const DecoderWindow window;  // 9 columns, 40 bits of evidence
  EXPECT_EQ(HalfHeightFor(window, 1.0 / 256), window.min_half_height_px);  // 27 x 8 bits
  EXPECT_EQ(HalfHeightFor(window, 0.5), 2);                                // 45 x 1 bit
  EXPECT_EQ(HalfHeightFor(window, 1.0), window.max_half_height_px);        // one colour
  EXPECT_EQ(HalfHeightFor(window, 0.99), window.max_half_height_px);
}

TEST(DecoderTest, FineWindowOnlyWhereItsPairsAreEvidenceEnough) {
  const DecoderWindow window;                          // 3 columns, 24 bits
  EXPECT_TRUE(FineWindowTried(window, 1.0 / 256, 1));  // 9 pairs x 8 bits
  EXPECT_FALSE(FineWindowTried(window, 0.5, 2));       // 15 pairs x 1 bit: black and white
  EXPECT_FALSE(FineWindowTried(window, 1.0, 3));       // one colour
  DecoderWindow as_wide = window;
  as_wide.fine_half_width_px = window.half_width_px;
  EXPECT_FALSE(FineWindowTried(as_wide, 1.0 / 256, 1));
}

TEST(DecoderTest, RefusesWhatCannotBeDecoded) {
  const ColourGrid picture = CopiedPicture(20, 2, 4, nullptr);
  EXPECT_THROW(DecodeSeparations(picture, {0, 10}), std::invalid_argument);
  EXPECT_THROW(DecodeSeparations(picture, {10, 9}), std::invalid_argument);
  ColourGrid short_of_pixels = picture;
  short_of_pixels.values.pop_back();
  EXPECT_THROW(DecodeSeparations(short_of_pixels, {5, 9}), std::invalid_argument);
  DecoderWindow upside_down;
  upside_down.max_half_height_px = upside_down.min_half_height_px - 1;
  EXPECT_THROW(DecodeSeparations(picture, {5, 9}, upside_down), std::invalid_argument);
}

TEST(DecoderTest, SearchRangeWidensTheGeometrysPlanes) {
  // Defaults: near 100, far 125, widened by 13 (a tenth of 125).
  const SeparationRange range = SearchRangeOf(StereoGeometry());
  EXPECT_EQ(range.shortest, 87);
  EXPECT_EQ(range.longest, 138);
  // A small geometry still widens by two pixels and never reaches below one.
  const SeparationRange small = SearchRangeOf(StereoGeometry(4.0, 0.9, false));
  EXPECT_EQ(small.longest, StereoGeometry(4.0, 0.9, false).FarSeparation() + 2);
  EXPECT_EQ(small.shortest, 1);
}

}  // namespace
}  // namespace dotveil
