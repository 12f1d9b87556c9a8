// A stereogram's pixels compared as a viewer sees them: palette entries of one colour are one
// colour, a colour number beyond the palette is unlike every entry, and every channel and every
// bit of a 16-bit level tells colours apart.
#include "pictures/stereogram_colours.h"

#include <gtest/gtest.h>

namespace dotveil {
namespace {

// A one-row picture of the given samples, channels per pixel, at the bit depth.
PngPicture OneRow(PngColours colours, int channels, int bit_depth, std::vector<int> samples) {
  PngPicture png;
  png.width_px = static_cast<int>(samples.size()) / channels;
  png.height_px = 1;
  png.colours = colours;
  png.bit_depth = bit_depth;
  png.channels = channels;
  for (const int sample : samples) {
    if (bit_depth == 16) png.bytes.push_back(static_cast<std::uint8_t>(sample >> 8));
    png.bytes.push_back(static_cast<std::uint8_t>(sample & 0xff));
  }
  png.row_bytes = png.bytes.size();
  return png;
}

TEST(StereogramColoursTest, PaletteEntriesOfOneColourAreOne) {
  PngPicture png = OneRow(PngColours::Palette, 1, 8, {0, 1, 2, 3, 5});
  png.palette = {{10, 20, 30}, {10, 20, 30}, {30, 20, 10}, {0, 0, 0}};
  const ColourGrid grid = ColoursOf(png);
  ASSERT_EQ(grid.width_px, 5);
  EXPECT_EQ(grid.at(0, 0), grid.at(1, 0));
  EXPECT_NE(grid.at(0, 0), grid.at(2, 0));
  // Index 5 lies beyond the four entries: unlike each of them, black included.
  for (int x = 0; x < 4; ++x) EXPECT_NE(grid.at(4, 0), grid.at(x, 0)) << x;
}

TEST(StereogramColoursTest, EveryChannelAndBitCounts) {
  struct Case {
    const char* name;
    PngPicture png;  // three pixels
    bool first_is_second;
    bool first_is_third;
  };
  const Case cases[] = {
      {"rgb_channels_swapped", OneRow(PngColours::Rgb, 3, 8, {1, 2, 3, 3, 2, 1, 1, 2, 3}), false,
       true},
      {"rgb16_low_bytes", OneRow(PngColours::Rgb, 3, 16, {256, 2, 3, 257, 2, 3, 256, 2, 3}), false,
       true},
      {"grey16_low_bytes", OneRow(PngColours::Grey, 1, 16, {512, 513, 512}), false, true},
      // The second pixel differs from the first in alpha only, the third in blue.
      {"rgba_alpha_ignored",
       OneRow(PngColours::RgbAlpha, 4, 8, {1, 2, 3, 255, 1, 2, 3, 0, 1, 2, 4, 255}), true, false},
  };
  for (const Case& c : cases) {
    const ColourGrid grid = ColoursOf(c.png);
    ASSERT_EQ(grid.width_px, 3) << c.name;
    EXPECT_EQ(grid.at(0, 0) == grid.at(1, 0), c.first_is_second) << c.name;
    EXPECT_EQ(grid.at(0, 0) == grid.at(2, 0), c.first_is_third) << c.name;
  }
}

}  // namespace
}  // namespace dotveil
