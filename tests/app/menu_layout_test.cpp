// The main menu as it is drawn: every text cell, the colours of the texts, the menu palette, the
// banner, the pattern preview and the highlight box of each selection.
#include <gtest/gtest.h>

#include "app/menu_items.h"
#include "app/menu_screen.h"
#include "shell_test_support.h"

namespace dotveil::testing {
namespace {

// The screen's 30 rows of 80 cells as the menu writes them, with the colour of each text.
struct ExpectedScreen {
  std::vector<std::string> rows = std::vector<std::string>(30, std::string(80, ' '));
  // -1 marks a cell that no text was put in, so its colour is not compared.
  std::vector<std::vector<int>> colours =
      std::vector<std::vector<int>>(30, std::vector<int>(80, -1));
  // Rows and columns count from 1, as on the screen. A later text replaces an earlier one, and
  // nothing checks the width, so a text must end by column 80.
  void Put(int row, int column, const std::string& text, int colour) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      rows[row - 1][column - 1 + i] = text[i];
      colours[row - 1][column - 1 + i] = colour;
    }
  }
};

std::string Repeat(int count, unsigned char c) { return std::string(count, static_cast<char>(c)); }

ExpectedScreen MenuAfterStartUp() {
  ExpectedScreen e;
  // The two line pieces and three corner or joint characters make up the 80 columns: 1 + 38 + 1 +
  // 39 + 1.
  const std::string line38 = Repeat(38, 0xC4), line39 = Repeat(39, 0xC4);
  e.Put(1, 1, "\xDA" + line38 + "\xC2" + line39 + "\xBF", 15);
  // The frame goes in first, because its rows are full of blanks that would wipe out texts put
  // there earlier.
  for (int row = 2; row <= 27; ++row)
    e.Put(row, 1, "\xB3" + std::string(38, ' ') + "\xB3" + std::string(39, ' ') + "\xB3", 15);
  e.Put(28, 1, "\xC0" + line38 + "\xC1" + line39 + "\xD9", 15);
  // The dividers belong to the right panel only: they start on the middle line in column 40 and
  // replace the side pieces of those rows.
  for (int row : {10, 17, 24}) e.Put(row, 40, "\xC3" + line39 + "\xB4", 15);
  e.Put(3, 15, "Main  Menu", 15);
  e.Put(11, 42, "Current Pattern :", 14);
  e.Put(18, 42, "Current RDS Data :", 14);
  e.Put(20, 42, "Filename : Not Loaded", 14);
  // The drawing time before anything has been drawn; the 25 blanks put its first number in column
  // 68.
  e.Put(23, 42, std::string(25, ' ') + " 0 : 0 ", 14);
  // Item s stands in text row 11 + s, so items 0, 1, 3, 5, 7 and 8 take rows 11, 12, 14, 16, 18
  // and 19.
  e.Put(11, 10, " Process a PCX File", 14);
  e.Put(12, 10, "Load a RDS Data File", 14);
  e.Put(14, 10, "   Change Pattern", 14);
  e.Put(16, 10, "      Draw RDS", 14);
  e.Put(18, 10, "   About this Prog", 14);
  e.Put(19, 10, "        Quit", 14);
  e.Put(13, 46, "Light", 14);
  e.Put(15, 46, "  \x19  ", 14);
  e.Put(16, 46, "Dark ", 14);
  return e;
}

class MenuLayoutTest : public ShellTest {
 protected:
  void SetUp() override {
    WriteShellFiles(folder);
    Queue({Enter()});  // past the title
    // The run stops where the menu asks for its first key, so the tests see it untouched. If this
    // fails, GoogleTest skips the test body.
    ASSERT_TRUE(RunUntilKeysRunOut());
    ASSERT_EQ(screen().mode(), ScreenMode::Graphics640x480);
  }
};

TEST_F(MenuLayoutTest, EveryTextCellAfterStartUp) {
  const ExpectedScreen expected = MenuAfterStartUp();
  for (int row = 1; row <= 30; ++row) {
    EXPECT_EQ(RowText(screen(), row), expected.rows[row - 1]) << "row " << row;
    for (int column = 1; column <= 80; ++column) {
      const int colour = expected.colours[row - 1][column - 1];
      // Only visible characters have their colour compared; blanks were already checked with the
      // row.
      if (colour >= 0 && expected.rows[row - 1][column - 1] != ' ') {
        EXPECT_EQ(screen().Cell(row, column).foreground, colour) << row << "," << column;
      }
    }
  }
}

// A sample of the entries, among them 15 for the frame and 14 for the item texts.
TEST_F(MenuLayoutTest, MenuPalette) {
  EXPECT_EQ(screen().palette_entry(15), (Rgb6{60, 60, 60}));
  EXPECT_EQ(screen().palette_entry(14), (Rgb6{36, 36, 36}));
  EXPECT_EQ(screen().palette_entry(0), (Rgb6{0, 0, 0}));
  EXPECT_EQ(screen().palette_entry(5), (Rgb6{47, 47, 0}));
  EXPECT_EQ(screen().palette_entry(13), (Rgb6{0, 0, 52}));
}

TEST_F(MenuLayoutTest, BannerAtItsCorner) {
  // The expected colour is worked out from the banner's own corner. Neighbouring pixels differ in
  // colour, so a banner shifted by one pixel fails.
  for (int y = kBannerTop; y < kBannerTop + kBannerTestHeight; ++y)
    for (int x = kBannerLeft; x < kBannerLeft + kBannerTestWidth; ++x)
      EXPECT_EQ(screen().ReadPixel(x, y), BannerTestColour(x - kBannerLeft, y - kBannerTop))
          << x << "," << y;
  // Next to it the panel is empty.
  for (int x = kBannerLeft - 1; x <= kBannerLeft + kBannerTestWidth; ++x)
    EXPECT_EQ(screen().ReadPixel(x, kBannerTop + kBannerTestHeight), 0) << x;
}

TEST_F(MenuLayoutTest, DotPreviewInItsBox) {
  for (int y = kPreviewTop; y <= kPreviewBottom; y += 13)
    for (int x = kPreviewLeft; x <= kPreviewRight; x += 11)
      EXPECT_EQ(screen().ReadPixel(x, y), kPreviewColour[0]) << x << "," << y;
  // The steps of 13 and 11 may pass over the far corner, so it is checked by itself.
  EXPECT_EQ(screen().ReadPixel(kPreviewRight, kPreviewBottom), kPreviewColour[0]);
}

// The box of every selectable item, reached with cursor down, pixel by pixel.
TEST(MenuHighlight, BoxOfEachSelection) {
  for (int s : {kProcessPcxItem, kLoadDataSetItem, kChangePatternItem, kDrawRdsItem, kAboutItem,
                kQuitItem}) {
    // Each item gets its own folder, host and device, so no keys or pixels carry over from the
    // item before.
    TempFolder folder;
    WriteShellFiles(folder);
    WatchingHost host;
    Device device(host, folder.path());
    host.QueueKey(Enter());
    // Queues as many steps down as the menu's own rule needs: none for item 0, three for item 5 by
    // way of 1 and 3. An item that the cursor cannot reach would keep this loop going for ever.
    for (int at = 0; at != s;) {
      host.QueueKey(Down());
      at = SelectionAfterKey(at, Down());
    }
    EXPECT_THROW(RunProgram(device), OutOfKeys);
    const Screen& screen = device.screen();
    // Written as plain numbers, so a change to the menu's constants shows up here. For item 5 the
    // box runs from y 239 to 255, one pixel above text row 16 down to its last line.
    const int top = 159 + 16 * s, bottom = 175 + 16 * s;
    // The area takes in the boxes of all the items and a margin but not the frame, so colour 15
    // away from the outline means that an old highlight was left behind.
    for (int y = 150; y <= 330; ++y)
      for (int x = 45; x <= 255; ++x) {
        const bool outline = ((y == top || y == bottom) && x >= 50 && x <= 250) ||
                             ((x == 50 || x == 250) && y >= top && y <= bottom);
        if (outline) {
          ASSERT_EQ(screen.ReadPixel(x, y), 15) << "s " << s << " at " << x << "," << y;
        } else {
          ASSERT_NE(screen.ReadPixel(x, y), 15) << "s " << s << " at " << x << "," << y;
        }
      }
  }
}

}  // namespace
}  // namespace dotveil::testing
