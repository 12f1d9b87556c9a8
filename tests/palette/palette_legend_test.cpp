// The menu palette and its legend beside the pattern preview.
#include <gtest/gtest.h>

#include <string>

#include "palette/palette_legend.h"
#include "palette/palette_schemes.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace dotveil {
namespace {

class PaletteLegendTest : public ::testing::Test {
 protected:
  void SetUp() override { device_.SetScreenMode(ScreenMode::Graphics640x480); }

  // Reads the text cells, not the pixels. Rows and columns count from 1.
  std::string Row(int row, int first_column, int length) const {
    std::string text;
    for (int c = first_column; c < first_column + length; ++c)
      text += static_cast<char>(device_.screen().CellCharacter(row, c));
    return text;
  }

  testing::TestHost host_;
  testing::TempFolder folder_;
  Device device_{host_, folder_.path()};
};

TEST_F(PaletteLegendTest, PrintsLightArrowAndDarkAtColumnFortySixLeavingRowFourteen) {
  // Marks under every text, so the blanks of the legend are seen to be written.
  for (int row : {13, 14, 15, 16}) {
    // Ten marks from column 44 reach column 53. The legend's five cells from 46 to 50 leave two
    // marks before them and three after.
    device_.SetTextPosition(row, 44);
    device_.PrintText("XXXXXXXXXX", TextEnding::NoBreak);
  }
  // Chosen after the marks are printed and just before the call, because the legend prints "Light"
  // in the colour then in force.
  device_.SetTextColour(kDarkGreyAttribute);
  DrawPaletteLegend(device_);

  EXPECT_EQ(Row(13, 44, 10), "XXLightXXX");
  EXPECT_EQ(Row(14, 44, 10), "XXXXXXXXXX");
  EXPECT_EQ(Row(15, 44, 10), std::string("XX  \x19  XXX"));
  EXPECT_EQ(Row(16, 44, 10), "XXDark XXX");
  EXPECT_EQ(device_.screen().cursor_row(), 17);
  EXPECT_EQ(device_.screen().cursor_column(), 1);
  // "Light" takes the colour the caller chose, on black.
  int lit = 0;
  // Text row 13 is pixel rows 192 to 207, and columns 46 to 50 are x 360 to 399, with cells of 8 x
  // 16.
  for (int y = 12 * 16; y < 13 * 16; ++y)
    for (int x = 45 * 8; x < 50 * 8; ++x) {
      const int pixel = device_.ReadPixel(x, y);
      ASSERT_TRUE(pixel == 0 || pixel == kDarkGreyAttribute) << x << "," << y;
      lit += pixel == kDarkGreyAttribute;
    }
  // A blank row would pass the loop above, so at least one lit pixel is required.
  EXPECT_GT(lit, 0);
}

TEST_F(PaletteLegendTest, SetsTheYellowBlueRampsAndTheMenuGreys) {
  DrawPaletteLegend(device_);
  for (int attribute = 1; attribute <= 13; ++attribute)
    EXPECT_EQ(device_.screen().palette_entry(attribute), StandardPaletteColour(attribute));
  // Fixed numbers beside the loop, which compares only with the program's own
  // StandardPaletteColour.
  EXPECT_EQ(device_.screen().palette_entry(1), (Rgb6{63, 63, 0}));
  EXPECT_EQ(device_.screen().palette_entry(8), (Rgb6{35, 35, 0}));
  EXPECT_EQ(device_.screen().palette_entry(13), (Rgb6{0, 0, 52}));
  // Here the legend departs from scheme 1, whose attributes 14 and 15 are blues.
  EXPECT_EQ(device_.screen().palette_entry(14), (Rgb6{36, 36, 36}));
  EXPECT_EQ(device_.screen().palette_entry(15), (Rgb6{60, 60, 60}));
  EXPECT_EQ(device_.screen().palette_entry(0), (Rgb6{0, 0, 0}));
}

}  // namespace
}  // namespace dotveil
