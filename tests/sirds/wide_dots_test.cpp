// The default dots: 256 colours spread evenly over every channel, drawn alike in every band of a
// linked picture, the same for the same seed however the rows and pixels are drawn.
#include "sirds/wide_dots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "sirds/look_fixture.h"

namespace dotveil {
namespace {

using testing::Luminance;
using testing::Widened;

// Seeds 0 and ~0 stand at the ends of the 64-bit range, so a generator that degenerates on an
// all-zero or all-one state would show here.
TEST(WideDotPaletteTest, EveryLevelOfEachChannelEquallyOftenAndNoTwoColoursAlike) {
  for (const std::uint64_t seed : {0ULL, 1ULL, 77ULL, ~0ULL}) {
    const std::vector<Rgb6> palette = WideDotPalette(seed);
    ASSERT_EQ(palette.size(), static_cast<std::size_t>(kWideDotColours)) << seed;
    std::array<std::array<int, 64>, 3> uses{};
    std::set<std::array<int, 3>> colours;
    for (const Rgb6& c : palette) {
      // An assertion rather than an expectation, because the levels index the 64-entry counters on
      // the next line and one out of range would write past them.
      ASSERT_LE(std::max({c.red, c.green, c.blue}), kMaxPaletteLevel);
      ++uses[0][c.red], ++uses[1][c.green], ++uses[2][c.blue];
      colours.insert({c.red, c.green, c.blue});
    }
    EXPECT_EQ(colours.size(), palette.size()) << seed;
    // With 256 colours over 64 levels, an even spread means 256 / 64 = 4 uses of each level in
    // each channel.
    for (const auto& channel : uses)
      EXPECT_TRUE(std::all_of(channel.begin(), channel.end(), [](int n) { return n == 4; }));
    EXPECT_EQ(WideDotPalette(seed), palette);
  }
  EXPECT_NE(WideDotPalette(1), WideDotPalette(2));
}

TEST(WideDotsTest, PixelsDrawnAloneAreTheRowsAndTheSeedChangesThem) {
  std::vector<std::uint8_t> row(300), other(300);
  DrawWideDotRow(5, 17, row);
  DrawWideDotRow(6, 17, other);
  EXPECT_NE(row, other);
  DrawWideDotRow(5, 18, other);
  EXPECT_NE(row, other);
  // Both ends of the row, two neighbours and one in the middle. The 7 that fills the row
  // beforehand marks the pixels that must stay untouched.
  const std::vector<int> columns = {0, 3, 4, 150, 299};
  std::vector<std::uint8_t> some(300, 7);
  DrawWideDotPixels(5, 17, columns, some);
  for (int x = 0; x < 300; ++x) {
    const bool drawn = std::find(columns.begin(), columns.end(), x) != columns.end();
    EXPECT_EQ(some[static_cast<std::size_t>(x)], drawn ? row[static_cast<std::size_t>(x)] : 7) << x;
  }
}

TEST(WideDotsTest, ALinkedPictureHasTheContrastOfUniformChannelsInEveryBand) {
  constexpr int kWidth = 480, kHeight = 320, kBands = 8;
  const DepthField sphere = testing::SphereField(kWidth, kHeight);
  const FreshRow<std::uint8_t> fresh = [](int y, std::span<const int> columns,
                                          std::span<std::uint8_t> row) {
    DrawWideDotPixels(3, y, columns, row);
  };
  std::vector<std::uint8_t> picture(kWidth * kHeight);
  DrawLinkedStereogram<std::uint8_t>(sphere, StereoGeometry(), fresh, picture, 1);
  // The palette takes the same seed, 3, as the dots, so a pixel's number looks up the colour meant
  // for it.
  const std::vector<Rgb6> palette = WideDotPalette(3);
  // The spread of 0.299 R + 0.587 G + 0.114 B with every channel uniform over 0 to 255.
  const double uniform =
      std::sqrt(0.299 * 0.299 + 0.587 * 0.587 + 0.114 * 0.114) * 255.0 / std::sqrt(12.0);
  std::vector<double> spreads;
  for (int band = 0; band < kBands; ++band) {
    double sum = 0, squares = 0;
    std::set<int> numbers;
    // With 320 rows in 8 bands each band has 40 rows, so band 3 covers rows 120 to 159 and holds
    // 40 * 480 = 19200 pixels.
    const int first = band * kHeight / kBands, end = (band + 1) * kHeight / kBands;
    for (int y = first; y < end; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const std::uint8_t number = picture[static_cast<std::size_t>(y * kWidth + x)];
        numbers.insert(number);
        const double l = Luminance(Widened(palette[number]));
        sum += l, squares += l * l;
      }
    const double n = static_cast<double>((end - first) * kWidth);
    // The standard deviation as the root of the mean square less the squared mean. The uniform
    // value it is held against is about 49.2, so a band passes from about 44.3 upwards.
    spreads.push_back(std::sqrt(squares / n - (sum / n) * (sum / n)));
    EXPECT_EQ(numbers.size(), static_cast<std::size_t>(kWideDotColours)) << band;
  }
  const auto [smallest, largest] = std::minmax_element(spreads.begin(), spreads.end());
  EXPECT_GE(*smallest, 0.9 * *largest);
  EXPECT_GE(*smallest, 0.9 * uniform);
}

}  // namespace
}  // namespace dotveil
