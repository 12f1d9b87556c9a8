// Where the decoder puts what it finds: a pair of equal pixels (left, left + s) belongs to the
// point left + s / 2, rounded down for an odd s, as the drawing places it; and the window of a
// point reaches the rows above and below it, also where the decoding's bands of rows meet.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>

#include "sirds/stereo_decoder.h"

namespace dotveil {
namespace {

constexpr int kWidthPx = 240;
constexpr int kHeightPx = 24;

// Random colours of 64 bits, so no two pixels are equal by chance; then pixel left + s copies
// pixel left wherever paired(left, y) holds.
ColourGrid PairedPicture(int separation, const std::function<bool(int left, int y)>& paired) {
  std::mt19937_64 random(2024);
  ColourGrid grid(kWidthPx, kHeightPx);
  for (std::uint64_t& colour : grid.values) colour = random();
  for (int y = 0; y < kHeightPx; ++y)
    for (int left = 0; left + separation < kWidthPx; ++left)
      if (paired(left, y)) grid.at(left + separation, y) = grid.at(left, y);
  return grid;
}

// The wide window alone, so that its share of equal pairs alone decides.
DecoderWindow WideWindowOnly() {
  DecoderWindow window;
  window.fine_half_width_px = -1;
  return window;
}

class DecoderPlacementTest : public ::testing::TestWithParam<int> {};

// Pairs whose left pixels run from 60 to 99: the points found with that separation lie as far
// before left + s / 2 of the first pair as after that of the last, the window being symmetric.
TEST_P(DecoderPlacementTest, APointLiesHalfItsSeparationRoundedDownRightOfItsLeftPixel) {
  const int s = GetParam();
  constexpr int kFirstLeft = 60;
  constexpr int kLastLeft = 99;
  const ColourGrid picture =
      PairedPicture(s, [](int left, int) { return left >= kFirstLeft && left <= kLastLeft; });
  const SeparationGrid decoded = DecodeSeparations(picture, {s - 3, s + 3}, WideWindowOnly(), 1);
  for (int y = 0; y < kHeightPx; ++y) {
    int first_found = -1;
    int last_found = -1;
    for (int x = 0; x < kWidthPx; ++x) {
      if (decoded.at(x, y) == 0) continue;
      EXPECT_EQ(decoded.at(x, y), s) << x << "," << y;
      if (first_found < 0) first_found = x;
      last_found = x;
    }
    ASSERT_GE(first_found, 0) << "row " << y;
    EXPECT_EQ((kFirstLeft + s / 2) - first_found, last_found - (kLastLeft + s / 2))
        << "row " << y << ": found from " << first_found << " to " << last_found;
    EXPECT_LE(first_found, kFirstLeft + s / 2) << "row " << y;
    EXPECT_GE(last_found, kLastLeft + s / 2) << "row " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Separations, DecoderPlacementTest, ::testing::Values(41, 40, 77, 100));

// Rows wholly paired on one side of a row and paired at four left pixels in nine on the other:
// a window of three rows reaching one wholly paired row holds 17 equal pairs of 27, over half; one
// reaching none holds 12. So the last partly paired row is found and the one before it is not,
// for every row of the picture, at the ends of the decoding's bands of rows as elsewhere.
struct BorderCase {
  const char* name;
  bool paired_below;  // the wholly paired rows lie below the border (else above it)
};

void PrintTo(const BorderCase& c, std::ostream* os) { *os << c.name; }

class DecoderRowsTest : public ::testing::TestWithParam<BorderCase> {};

TEST_P(DecoderRowsTest, TheWindowSeesTheRowsBeyondAnyBorder) {
  constexpr int kSeparation = 50;
  const bool paired_below = GetParam().paired_below;
  for (int border = 2; border < kHeightPx - 2; ++border) {
    // The partly paired row next to the wholly paired ones, and the partly paired row next to it.
    const int next_to = border;
    const int one_more = paired_below ? border - 1 : border + 1;
    const ColourGrid picture = PairedPicture(kSeparation, [&](int left, int y) {
      const bool whole = paired_below ? y > border : y < border;
      return whole || left % 9 < 4;
    });
    const SeparationGrid decoded =
        DecodeSeparations(picture, {kSeparation - 3, kSeparation + 3}, WideWindowOnly(), 1);
    // Points whose windows lie within the row and whose pairs are all tried.
    for (int x = kSeparation / 2 + 5; x < kWidthPx - kSeparation / 2 - 5; ++x) {
      EXPECT_EQ(decoded.at(x, next_to), kSeparation)
          << "border " << border << ": point " << x << " of row " << next_to;
      EXPECT_EQ(decoded.at(x, one_more), 0)
          << "border " << border << ": point " << x << " of row " << one_more;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, DecoderRowsTest,
                         ::testing::Values(BorderCase{"whole_rows_below", true},
                                           BorderCase{"whole_rows_above", false}),
                         [](const ::testing::TestParamInfo<BorderCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace dotveil
