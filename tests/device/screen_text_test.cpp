// Text output: items, the pending wrap, print zones, scrolling, numbers, cursor and colours.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "device/glyphs.h"
#include "device/screen.h"
#include "device/screen_test_support.h"

namespace dotveil {
namespace {

using testing::ErrorNumberOf;
using testing::RowText;
using testing::RowTextTrimmed;

// Pairs the two cursor coordinates so that one comparison covers both, and prints them readably
// when a test fails. The column can be one past the last, such as 81, while a wrap is pending.
struct Cursor {
  int row, column;
  friend bool operator==(const Cursor&, const Cursor&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Cursor& c) {
    return out << "(" << c.row << "," << c.column << ")";
  }
};
Cursor CursorOf(const Screen& screen) { return {screen.cursor_row(), screen.cursor_column()}; }

TEST(PrintNumberTest, SignPositionDigitsAndTrailingBlank) {
  struct Case {
    std::int32_t value;
    std::string text;
  };
  // A number that is not negative has a blank in place of the sign. INT32_MIN is included because
  // its magnitude does not fit in 32 bits, so simply negating it would overflow.
  for (const Case& c : {Case{0, " 0 "}, Case{53, " 53 "}, Case{-7, "-7 "},
                        Case{INT32_MAX, " 2147483647 "}, Case{INT32_MIN, "-2147483648 "}}) {
    Screen screen;
    screen.PrintNumber(c.value, TextEnding::NoBreak);
    // One cell more than the text is compared, to show that nothing was written after the trailing
    // blank. For 53 the text has 4 characters, so the cursor ends in column 5.
    EXPECT_EQ(RowText(screen, 1).substr(0, c.text.size() + 1), c.text + " ");
    EXPECT_EQ(CursorOf(screen), (Cursor{1, static_cast<int>(c.text.size()) + 1}));
  }
}

TEST(PrintNumberTest, LineEndEndsTheRowAndTheNumberIsOneItem) {
  Screen screen;
  screen.PrintNumber(-7, TextEnding::LineEnd);
  EXPECT_EQ(RowTextTrimmed(screen, 1), "-7");
  EXPECT_EQ(CursorOf(screen), (Cursor{2, 1}));
  // " 12345 " (7 characters) does not fit in the 6 columns left from column 75.
  screen.SetTextPosition(2, 75);
  // The leading blank and the digits stay together: the whole number goes to row 3 and is not
  // split at the right edge.
  screen.PrintNumber(12345, TextEnding::NoBreak);
  EXPECT_EQ(RowTextTrimmed(screen, 3), " 12345");
}

TEST(PrintTextTest, FullRowsWithLineEndLeaveNoBlankRow) {
  Screen screen;
  const std::string row_a(80, 'a'), row_b(80, 'b');
  // The 80th character leaves the wrap pending, and the line end then uses it up. If the cursor
  // moved on at once, the line end would add a blank row between the two.
  screen.PrintText(row_a, TextEnding::LineEnd);
  screen.PrintText(row_b, TextEnding::LineEnd);
  EXPECT_EQ(RowText(screen, 1), row_a);
  EXPECT_EQ(RowText(screen, 2), row_b);
  EXPECT_EQ(CursorOf(screen), (Cursor{3, 1}));
}

TEST(PrintTextTest, PendingWrapMovesOnWithTheNextCharacter) {
  Screen screen;
  screen.PrintText(std::string(80, 'a'), TextEnding::NoBreak);
  // Column 81 lies one past the last and stands for the pending wrap: the row is full, but the
  // next row has not been started.
  EXPECT_EQ(CursorOf(screen), (Cursor{1, 81}));
  screen.PrintText("", TextEnding::NoBreak);  // an empty item moves nothing
  EXPECT_EQ(CursorOf(screen), (Cursor{1, 81}));
  screen.PrintText("x", TextEnding::NoBreak);
  EXPECT_EQ(screen.CellCharacter(2, 1), 'x');
  EXPECT_EQ(CursorOf(screen), (Cursor{2, 2}));
}

TEST(PrintTextTest, AnItemThatDoesNotFitStartsOnTheNextRow) {
  struct Case {
    int column;
    int length;
    Cursor first_character;
  };
  // From column 75 there are 80 - 75 + 1 = 6 columns left. An item that does not fit moves down
  // even when it is longer than a row, as from column 2. Only in column 1 is it split where it
  // stands, since moving would gain nothing.
  for (const Case& c : {Case{75, 12, {2, 1}},  // the 12 characters do not fit in 6 columns
                        Case{75, 6, {1, 75}},  // exactly fits
                        Case{1, 100, {1, 1}},  // longer than a row: split from column 1
                        Case{2, 100, {2, 1}}}) {
    Screen screen;
    screen.SetTextPosition(1, c.column);
    screen.PrintText(std::string(static_cast<std::size_t>(c.length), 'q'), TextEnding::NoBreak);
    const Cursor at = c.first_character;
    EXPECT_EQ(screen.CellCharacter(at.row, at.column), 'q') << c.column << " " << c.length;
    // Where the item starts within a row, the cell before it must be blank. Where it moved down,
    // the row it left must be empty, so no part of it was written there first.
    if (at.column > 1) {
      EXPECT_EQ(screen.CellCharacter(at.row, at.column - 1), ' ');
    } else if (at.row > 1) {
      EXPECT_EQ(RowText(screen, 1), std::string(80, ' '));
    }
  }
  Screen screen;
  screen.PrintText(std::string(100, 'q'), TextEnding::NoBreak);
  // 80 of the 100 characters fill the first row, and the other 20 leave the cursor in column 21.
  EXPECT_EQ(RowTextTrimmed(screen, 2), std::string(20, 'q'));
  EXPECT_EQ(CursorOf(screen), (Cursor{2, 21}));
}

TEST(PrintTextTest, NextZoneMovesToTheNextZoneStart) {
  struct Case {
    ScreenMode mode;
    int column;  // where the item ends
    Cursor after;
  };
  // Zones are 14 columns wide and start at 1, 15, 29, 43 and 57. A start counts only if a whole
  // zone fits: 57 + 13 = 70 does in 80 columns, 71 + 13 = 84 does not. With 40 columns the last
  // start is 15.
  for (const Case& c : {
           Case{ScreenMode::Text80x25, 1, {1, 15}},  // at a zone start: a whole zone on
           Case{ScreenMode::Text80x25, 2, {1, 15}}, Case{ScreenMode::Text80x25, 18, {1, 29}},
           Case{ScreenMode::Text80x25, 43, {1, 57}}, Case{ScreenMode::Text80x25, 56, {1, 57}},
           Case{ScreenMode::Text80x25, 57, {2, 1}},  // 71 would leave only 10 columns
           Case{ScreenMode::Text80x25, 70, {2, 1}},
           Case{ScreenMode::Text80x25, 81, {2, 1}},  // the pending wrap
           Case{ScreenMode::Graphics640x480, 29, {1, 43}},
           Case{ScreenMode::Graphics320x200, 1, {1, 15}},
           Case{ScreenMode::Graphics320x200, 15, {2, 1}},  // 40 columns: 29 leaves only 12
       }) {
    Screen screen;
    screen.SetScreenMode(c.mode);
    // The character before the wanted column brings the cursor there. This is the only way to
    // reach 81, which SetTextPosition refuses.
    if (c.column > 1) {
      screen.SetTextPosition(1, c.column - 1);
      screen.PrintText("z", TextEnding::NoBreak);
    }
    // The item is empty, so the movement is due to the ending alone. With NoBreak an empty item
    // would leave the cursor where it is.
    screen.PrintText("", TextEnding::NextZone);
    EXPECT_EQ(CursorOf(screen), c.after) << c.column;
  }
}

TEST(PrintTextTest, NextZoneWritesBlanks) {
  // A 14-character item from column 4 ends at column 18; eleven blanks take it to column 29.
  Screen screen;
  screen.SetScreenMode(ScreenMode::Graphics640x480);
  // Colour 9 fills the first text row, so cells that get written can be told from cells that are
  // merely blank: CellCharacter gives a blank for both.
  screen.DrawLine(0, 0, 639, 15, 9, LineShape::FilledBox);
  screen.SetTextPosition(1, 4);
  screen.PrintText("fourteen chars", TextEnding::NextZone);
  EXPECT_EQ(CursorOf(screen), (Cursor{1, 29}));
  screen.PrintText("next", TextEnding::NoBreak);
  // Three columns skipped, 14 characters, 11 blanks and the 4 of the next item make 32.
  EXPECT_EQ(RowText(screen, 1).substr(0, 32), "   fourteen chars           next");
  // The blanks erased what was drawn under them; the cell after the item was not written.
  for (int x = 17 * 8; x < 28 * 8; ++x) EXPECT_EQ(screen.ReadPixel(x, 8), 0) << x;
  EXPECT_EQ(screen.ReadPixel(40 * 8, 8), 9);
}

TEST(ScrollTest, TextScreenScrollsAtTheBottomRow) {
  Screen screen;
  screen.PrintText("top", TextEnding::LineEnd);
  screen.PrintText("second", TextEnding::NoBreak);
  screen.SetTextColour(2, 4);
  screen.SetTextPosition(25, 1);
  // The line end on the bottom row moves everything up by one: row 2 becomes row 1 and row 25
  // becomes row 24. The cursor stays on row 25, and the top row is lost.
  screen.PrintText("bottom", TextEnding::LineEnd);
  EXPECT_EQ(CursorOf(screen), (Cursor{25, 1}));
  EXPECT_EQ(RowTextTrimmed(screen, 1), "second");
  EXPECT_EQ(RowTextTrimmed(screen, 24), "bottom");
  EXPECT_EQ(RowText(screen, 25), std::string(80, ' '));
  EXPECT_EQ(screen.Cell(25, 40).background, 4);  // the new row takes the background colour
  EXPECT_EQ(screen.Cell(24, 1).foreground, 2);   // cells move with their colours
}

TEST(ScrollTest, PendingWrapOnTheBottomRowScrollsOnlyWhenWritingOn) {
  Screen screen;
  screen.SetTextPosition(25, 1);
  // Writing the very last cell must not scroll, or a full bottom row could never be shown. The
  // scroll waits for the next character.
  screen.PrintText(std::string(80, 'w'), TextEnding::NoBreak);
  EXPECT_EQ(RowText(screen, 25), std::string(80, 'w'));
  screen.PrintText("!", TextEnding::NoBreak);
  EXPECT_EQ(RowText(screen, 24), std::string(80, 'w'));
  EXPECT_EQ(RowTextTrimmed(screen, 25), "!");
}

TEST(ScrollTest, GraphicsScreensScrollPixelsByOneTextRow) {
  for (ScreenMode mode : {ScreenMode::Graphics640x480, ScreenMode::Graphics320x200}) {
    Screen screen;
    screen.SetScreenMode(mode);
    const ModeGeometry g = screen.geometry();
    const int h = g.cell_height_px;
    // The pixels move up by one cell height. With 16-pixel cells, row 19 goes to row 3 and row 479
    // to row 463.
    screen.PlotPixel(5, h + 3, 7);              // in text row 2
    // The three characters of "end" cover only columns 0 to 23, so the text cannot overwrite this
    // pixel.
    screen.PlotPixel(100, g.height_px - 1, 8);  // in the bottom row, beside the text
    screen.SetTextPosition(g.text_rows, 1);
    screen.PrintText("end", TextEnding::LineEnd);
    EXPECT_EQ(screen.ReadPixel(5, 3), 7);
    EXPECT_EQ(screen.ReadPixel(100, g.height_px - 1 - h), 8);
    // The freed strip must be colour 0 across the full width, not just under the cells that held
    // text.
    for (int y = g.height_px - h; y < g.height_px; ++y)
      for (int x = 0; x < g.width_px; ++x) ASSERT_EQ(screen.ReadPixel(x, y), 0) << x << "," << y;
    EXPECT_EQ(RowTextTrimmed(screen, g.text_rows - 1), "end");
    EXPECT_EQ(CursorOf(screen), (Cursor{g.text_rows, 1}));
  }
}

TEST(TextPositionTest, RangesAndErrors) {
  struct Case {
    ScreenMode mode;
    int row;
    std::optional<int> column;
    bool valid;
  };
  for (const Case& c : {
           Case{ScreenMode::Text80x25, 25, 80, true},
           Case{ScreenMode::Text80x25, 26, 1, false},
           Case{ScreenMode::Text80x25, 0, 1, false},
           Case{ScreenMode::Text80x25, 1, 0, false},
           Case{ScreenMode::Text80x25, 1, 81, false},
           Case{ScreenMode::Graphics640x480, 30, 80, true},
           Case{ScreenMode::Graphics640x480, 31, std::nullopt, false},
           Case{ScreenMode::Graphics320x200, 25, 40, true},
           Case{ScreenMode::Graphics320x200, 26, 1, false},
           Case{ScreenMode::Graphics320x200, 1, 41, false},
       }) {
    Screen screen;
    screen.SetScreenMode(c.mode);
    // A known position that differs from the rejected ones shows that a refused call changes
    // neither the row nor the column, even when one of them was valid.
    screen.SetTextPosition(2, 3);
    const int error = ErrorNumberOf([&] { screen.SetTextPosition(c.row, c.column); });
    if (c.valid) {
      EXPECT_EQ(error, 0);
      // The column can be read without a check because each valid case names one.
      EXPECT_EQ(CursorOf(screen), (Cursor{c.row, *c.column}));
    } else {
      EXPECT_EQ(error, 5) << c.row;
      EXPECT_EQ(CursorOf(screen), (Cursor{2, 3}));
    }
  }
}

TEST(TextPositionTest, RowAloneKeepsTheColumnAndEndsThePendingWrap) {
  Screen screen;
  screen.SetTextPosition(3, 12);
  screen.SetTextPosition(7);
  EXPECT_EQ(CursorOf(screen), (Cursor{7, 12}));
  screen.SetTextPosition(1, 1);
  screen.PrintText(std::string(80, 'p'), TextEnding::NoBreak);
  // Giving only the row keeps the column, but a pending 81 becomes 80. The next character
  // therefore goes into the last cell of row 4 and not into row 5.
  screen.SetTextPosition(4);
  EXPECT_EQ(CursorOf(screen), (Cursor{4, 80}));
  screen.PrintText("e", TextEnding::NoBreak);
  EXPECT_EQ(screen.CellCharacter(4, 80), 'e');
}

TEST(TextColourTest, RangesAndErrors) {
  struct Case {
    ScreenMode mode;
    int foreground;
    std::optional<int> background;
    bool valid;
  };
  // On the text screen the foreground goes up to 15 but the background only to 7. On graphics
  // screens the foreground limit is the highest colour of the mode, and any background is refused,
  // even 0.
  for (const Case& c : {
           Case{ScreenMode::Text80x25, 15, 7, true},
           Case{ScreenMode::Text80x25, 16, std::nullopt, false},
           Case{ScreenMode::Text80x25, -1, std::nullopt, false},
           Case{ScreenMode::Text80x25, 3, 8, false},
           Case{ScreenMode::Text80x25, 3, -1, false},
           Case{ScreenMode::Graphics640x480, 15, std::nullopt, true},
           Case{ScreenMode::Graphics640x480, 16, std::nullopt, false},
           Case{ScreenMode::Graphics640x480, 3, 0, false},  // no background on graphics screens
           Case{ScreenMode::Graphics320x200, 255, std::nullopt, true},
           Case{ScreenMode::Graphics320x200, 256, std::nullopt, false},
       }) {
    Screen screen;
    screen.SetScreenMode(c.mode);
    // Kept from before the call, because the default foreground depends on the mode. A valid
    // foreground with a bad background must not be half applied.
    const int foreground = screen.text_foreground(), background = screen.text_background();
    const int error = ErrorNumberOf([&] { screen.SetTextColour(c.foreground, c.background); });
    if (c.valid) {
      EXPECT_EQ(error, 0);
      EXPECT_EQ(screen.text_foreground(), c.foreground);
      // When no background is given the old one stays, which on a new screen is 0.
      EXPECT_EQ(screen.text_background(), c.background.value_or(0));
    } else {
      EXPECT_EQ(error, 5) << c.foreground;
      EXPECT_EQ(screen.text_foreground(), foreground);
      EXPECT_EQ(screen.text_background(), background);
    }
  }
}

TEST(TextColourTest, TextScreenBackgroundIsOptional) {
  Screen screen;
  screen.SetTextColour(1, 6);
  // The foreground alone changes here, and the 6 from the line before must still apply to what is
  // printed next.
  screen.SetTextColour(12);
  screen.PrintText("c", TextEnding::NoBreak);
  EXPECT_EQ(screen.Cell(1, 1).foreground, 12);
  EXPECT_EQ(screen.Cell(1, 1).background, 6);
}

TEST(TextPaintingTest, GraphicsCellsShowTheGlyphOnColourZero) {
  struct Case {
    ScreenMode mode;
    int colour;
  };
  for (const Case& c :
       {Case{ScreenMode::Graphics640x480, 14}, Case{ScreenMode::Graphics320x200, 77}}) {
    Screen screen;
    screen.SetScreenMode(c.mode);
    const int h = screen.geometry().cell_height_px;
    // The area is filled first, so pixels of the glyph that are not lit must be actively set to 0
    // to pass.
    screen.DrawLine(0, 0, 100, 100, 3, LineShape::FilledBox);
    screen.SetTextColour(c.colour);
    screen.SetTextPosition(2, 3);
    // The string is in two parts because A is also a hexadecimal digit: written together, the
    // escape would take it in as a third digit.
    screen.PrintText(
        "\xC4"
        "A",
        TextEnding::NoBreak);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < 8; ++x) {
        // The cell height selects the font: 16 lines on the large screen, 8 on the small one.
        const std::uint8_t row = h == 16 ? kGlyphs8x16['A'][static_cast<std::size_t>(y)]
                                         : kGlyphs8x8['A'][static_cast<std::size_t>(y)];
        const bool lit = row & (0x80 >> x);
        // The A is the second character, in column 4, so it starts at pixel column (4 - 1) * 8 =
        // 24 and, in row 2, at pixel row h.
        ASSERT_EQ(screen.ReadPixel(24 + x, h + y), lit ? c.colour : 0) << x << "," << y;
      }
    EXPECT_EQ(screen.ReadPixel(15, h), 3);  // the cell before is untouched
    // Codes above 127 must come back as 0 to 255. Passed on through a signed char, 0xC4 would read
    // as -60.
    EXPECT_EQ(screen.CellCharacter(2, 3), 0xC4);
    // Drawing over a cell keeps its character; a blank erases the cell.
    screen.DrawLine(0, 0, 100, 100, 5, LineShape::FilledBox);
    // Characters are stored apart from the pixels, so the box hides the letter without removing it
    // from its cell.
    EXPECT_EQ(screen.CellCharacter(2, 4), 'A');
    screen.SetTextPosition(2, 4);
    screen.PrintText(" ", TextEnding::NoBreak);
    for (int y = h; y < 2 * h; ++y)
      for (int x = 24; x < 32; ++x) ASSERT_EQ(screen.ReadPixel(x, y), 0);
  }
}

TEST(EraseTest, ErasesTheCellBeforeTheCursor) {
  Screen screen;
  screen.SetScreenMode(ScreenMode::Graphics640x480);
  screen.PrintText("abc", TextEnding::NoBreak);
  screen.EraseCharacterBeforeCursor();
  EXPECT_EQ(CursorOf(screen), (Cursor{1, 3}));
  EXPECT_EQ(RowTextTrimmed(screen, 1), "ab");
  // The erased cell is column 3, which covers the pixel columns 16 to 23. Its glyph must be gone
  // from the screen as well as from the stored text.
  for (int y = 0; y < 16; ++y)
    for (int x = 16; x < 24; ++x) ASSERT_EQ(screen.ReadPixel(x, y), 0);

  // From column 1 onto the end of the row above; from the pending wrap onto the last column.
  screen.SetTextPosition(2, 1);
  // Row 2 is filled and the s goes to row 3. The first erase removes the s and leaves the cursor
  // in column 1, so the second has to step back over the row boundary.
  screen.PrintText(std::string(80, 'r'), TextEnding::NoBreak);
  screen.PrintText("s", TextEnding::NoBreak);
  screen.EraseCharacterBeforeCursor();
  EXPECT_EQ(CursorOf(screen), (Cursor{3, 1}));
  screen.EraseCharacterBeforeCursor();
  EXPECT_EQ(CursorOf(screen), (Cursor{2, 80}));
  EXPECT_EQ(screen.CellCharacter(2, 80), ' ');
  EXPECT_EQ(screen.CellCharacter(2, 79), 'r');

  screen.SetTextPosition(1, 1);
  screen.EraseCharacterBeforeCursor();  // nothing before the first cell
  EXPECT_EQ(CursorOf(screen), (Cursor{1, 1}));
  EXPECT_EQ(screen.CellCharacter(1, 1), 'a');
}

TEST(EraseTest, PendingWrapErasesTheLastColumn) {
  Screen screen;
  screen.PrintText(std::string(80, 'r'), TextEnding::NoBreak);
  // From the pending wrap, the cell before the cursor is column 80 of the same row. Erasing it
  // also ends the wait, and the cursor then stands on a real cell again.
  screen.EraseCharacterBeforeCursor();
  EXPECT_EQ(CursorOf(screen), (Cursor{1, 80}));
  EXPECT_EQ(screen.CellCharacter(1, 80), ' ');
}

TEST(CellTest, OutsideTheGridIsErrorFive) {
  Screen screen;
  screen.SetScreenMode(ScreenMode::Graphics320x200);
  // Rows and columns count from 1, and the limits are those of the active mode: column 41 exists
  // on an 80-column screen but not here.
  EXPECT_EQ(ErrorNumberOf([&] { (void)screen.CellCharacter(1, 41); }), 5);
  EXPECT_EQ(ErrorNumberOf([&] { (void)screen.CellCharacter(26, 1); }), 5);
  EXPECT_EQ(ErrorNumberOf([&] { (void)screen.CellCharacter(0, 1); }), 5);
}

}  // namespace
}  // namespace dotveil
