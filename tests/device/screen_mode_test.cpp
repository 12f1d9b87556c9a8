// Screen modes, clearing, the default palettes, palette entries and the presented frame.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "device/glyphs.h"
#include "device/screen.h"
#include "device/screen_test_support.h"

namespace dotveil {
namespace {

using testing::ErrorNumberOf;

TEST(ScreenModeTest, StartsOnTheClearedTextScreen) {
  Screen screen;
  EXPECT_EQ(screen.mode(), ScreenMode::Text80x25);
  EXPECT_EQ(screen.geometry().text_columns, 80);
  EXPECT_EQ(screen.geometry().text_rows, 25);
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_EQ(screen.text_foreground(), 7);
  EXPECT_EQ(screen.text_background(), 0);
  // Palette levels run from 0 to 63, so 42 is two thirds of full brightness.
  EXPECT_EQ(screen.palette_entry(7), (Rgb6{42, 42, 42}));
  EXPECT_EQ(testing::RowText(screen, 25), std::string(80, ' '));
}

TEST(ScreenModeTest, GeometryOfEachMode) {
  struct Case {
    ScreenMode mode;
    ModeGeometry geometry;
  };
  // The values are width, height, text columns, text rows, cell height, colours and bits per
  // pixel. Rows follow from the cell height: 480 / 16 = 30 and 200 / 8 = 25. The bits per pixel do
  // not follow from the colours: the 16-colour mode has 1.
  for (const Case& c : {Case{ScreenMode::Graphics640x480, {640, 480, 80, 30, 16, 16, 1}},
                        Case{ScreenMode::Graphics320x200, {320, 200, 40, 25, 8, 256, 8}}}) {
    Screen screen;
    screen.SetScreenMode(c.mode);
    const ModeGeometry& g = screen.geometry();
    EXPECT_EQ(g.width_px, c.geometry.width_px);
    EXPECT_EQ(g.height_px, c.geometry.height_px);
    EXPECT_EQ(g.text_columns, c.geometry.text_columns);
    EXPECT_EQ(g.text_rows, c.geometry.text_rows);
    EXPECT_EQ(g.cell_height_px, c.geometry.cell_height_px);
    EXPECT_EQ(g.colours, c.geometry.colours);
    EXPECT_EQ(g.bits_per_pixel, c.geometry.bits_per_pixel);
    // Both graphics modes start with foreground 15, unlike the text screen, which starts with 7.
    EXPECT_EQ(screen.text_foreground(), 15);
  }
}

TEST(ScreenModeTest, AskingForTheActiveModeChangesNothing) {
  Screen screen;
  screen.SetScreenMode(ScreenMode::Graphics640x480);
  screen.PlotPixel(10, 20, 9);
  screen.SetPaletteAttribute(9, PackColour(1, 2, 3));
  screen.SetTextColour(4);
  screen.SetTextPosition(7, 9);
  screen.PrintText("ab", TextEnding::NoBreak);
  // Everything set up above has marked the screen dirty, so the mark is cleared here. If it is
  // still clear at the end, the repeated call did no work that a viewer would have to see.
  screen.ClearDirty();

  screen.SetScreenMode(ScreenMode::Graphics640x480);
  EXPECT_EQ(screen.ReadPixel(10, 20), 9);
  EXPECT_EQ(screen.palette_entry(9), (Rgb6{1, 2, 3}));
  EXPECT_EQ(screen.text_foreground(), 4);
  EXPECT_EQ(screen.cursor_row(), 7);
  // Two characters printed from column 9 leave the cursor in column 11.
  EXPECT_EQ(screen.cursor_column(), 11);
  EXPECT_EQ(screen.CellCharacter(7, 9), 'a');
  EXPECT_FALSE(screen.dirty());
}

TEST(ScreenModeTest, ARealSwitchRestoresDefaultsAndClears) {
  Screen screen;
  screen.SetScreenMode(ScreenMode::Graphics640x480);
  screen.DrawLine(0, 0, 639, 479, 12, LineShape::FilledBox);
  screen.SetPaletteAttribute(0, PackColour(63, 0, 0));
  screen.SetTextColour(3);
  screen.SetTextPosition(5, 5);
  screen.PrintText("x", TextEnding::NoBreak);

  // The way back has to lead through another mode, because asking for the active one would leave
  // everything as it was.
  screen.SetScreenMode(ScreenMode::Text80x25);
  EXPECT_EQ(screen.text_foreground(), 7);
  EXPECT_EQ(screen.CellCharacter(5, 5), ' ');
  screen.SetScreenMode(ScreenMode::Graphics640x480);
  // Attribute 0 was made red above, so this shows that the default palette was loaded again and
  // not just that the pixels were cleared.
  EXPECT_EQ(screen.palette_entry(0), (Rgb6{0, 0, 0}));
  EXPECT_EQ(screen.text_foreground(), 15);
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_EQ(screen.CellCharacter(5, 5), ' ');
  // The frame covers every pixel, so anything left of the box in colour 12 or of the printed
  // character would be found.
  const Frame frame = screen.CurrentFrame();
  for (std::uint8_t pixel : frame.pixels) ASSERT_EQ(pixel, 0);
}

TEST(ScreenModeTest, UnknownModeIsErrorFive) {
  Screen screen;
  screen.PrintText("kept", TextEnding::NoBreak);
  // The value is checked before any state changes: the mode and the text already printed both
  // survive the error.
  EXPECT_EQ(ErrorNumberOf([&] { screen.SetScreenMode(static_cast<ScreenMode>(9)); }), 5);
  EXPECT_EQ(screen.mode(), ScreenMode::Text80x25);
  EXPECT_EQ(screen.CellCharacter(1, 1), 'k');
}

TEST(ScreenModeTest, ClearScreenKeepsThePalette) {
  Screen screen;
  screen.SetScreenMode(ScreenMode::Graphics320x200);
  screen.SetPaletteAttribute(200, PackColour(5, 6, 7));
  // The box fills the screen with the changed attribute, so afterwards the pixels must be 0 while
  // the palette entry still holds its new colour. Clearing resets the pixels and the cursor, but
  // not the colours.
  screen.DrawLine(0, 0, 319, 199, 200, LineShape::FilledBox);
  screen.SetTextPosition(3, 3);
  screen.ClearScreen();
  EXPECT_EQ(screen.palette_entry(200), (Rgb6{5, 6, 7}));
  EXPECT_EQ(screen.ReadPixel(319, 199), 0);
  EXPECT_EQ(screen.ReadPixel(0, 0), 0);
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST(ScreenModeTest, ClearingTheTextScreenUsesTheTextColours) {
  Screen screen;
  screen.SetTextColour(14, 1);
  screen.PrintText("abc", TextEnding::NoBreak);
  screen.ClearScreen();
  // Nothing was ever printed in row 25, so its colours can only come from ClearScreen, which fills
  // the cells with blanks in the current 14 on 1 and not in the default 7 on 0.
  for (int column : {1, 2, 80}) {
    const TextCell& cell = screen.Cell(25, column);
    EXPECT_EQ(cell.character, ' ');
    EXPECT_EQ(cell.foreground, 14);
    EXPECT_EQ(cell.background, 1);
  }
}

TEST(DefaultPaletteTest, SixteenVgaColours) {
  Screen screen;
  for (int attribute = 0; attribute < 16; ++attribute) {
    const Rgb6 entry = screen.palette_entry(attribute);
    // All levels are multiples of 21, which allows four steps per component.
    for (int level : {entry.red, entry.green, entry.blue})
      EXPECT_TRUE(level == 0 || level == 21 || level == 42 || level == 63) << attribute;
  }
  struct Case {
    int attribute;
    Rgb6 colour;
  };
  // Attributes 8 to 15 are mostly 0 to 7 with 21 added to each component: 1 is (0, 0, 42) and 9 is
  // (21, 21, 63). Attribute 6 is the exception, with its green halved to 21, while 14 has the full
  // 63.
  for (const Case& c :
       {Case{0, {0, 0, 0}}, Case{1, {0, 0, 42}}, Case{2, {0, 42, 0}}, Case{4, {42, 0, 0}},
        Case{6, {42, 21, 0}}, Case{7, {42, 42, 42}}, Case{8, {21, 21, 21}}, Case{9, {21, 21, 63}},
        Case{12, {63, 21, 21}}, Case{14, {63, 63, 21}}, Case{15, {63, 63, 63}}})
    EXPECT_EQ(screen.palette_entry(c.attribute), c.colour) << c.attribute;
}

TEST(DefaultPaletteTest, TheVgaTwoHundredFiftySixColours) {
  Screen text_screen;
  Screen screen;
  screen.SetScreenMode(ScreenMode::Graphics320x200);
  for (int attribute = 0; attribute < 16; ++attribute)
    EXPECT_EQ(screen.palette_entry(attribute), text_screen.palette_entry(attribute));
  // The grey ramp rises from black to white.
  for (int attribute = 16; attribute < 32; ++attribute) {
    const Rgb6 grey = screen.palette_entry(attribute);
    EXPECT_EQ(grey.red, grey.green);
    EXPECT_EQ(grey.red, grey.blue);
    // The first grey is not compared with its predecessor, because attribute 15 is white and the
    // ramp starts again from black.
    if (attribute > 16) {
      EXPECT_GT(grey.red, screen.palette_entry(attribute - 1).red);
    }
  }
  struct Case {
    int attribute;
    Rgb6 colour;
  };
  // From 32 on, the colours form nine hue circles of 24 attributes each, running from blue through
  // red and green back towards blue. The peaks are 63, 28 and 16, with three circles each: for 63,
  // the lowest levels are 0 at 32, 31 at 56 and 45 at 80.
  for (const Case& c : {Case{16, {0, 0, 0}},     Case{24, {28, 28, 28}},  Case{31, {63, 63, 63}},
                        Case{32, {0, 0, 63}},    Case{33, {16, 0, 63}},   Case{36, {63, 0, 63}},
                        Case{40, {63, 0, 0}},    Case{42, {63, 31, 0}},   Case{44, {63, 63, 0}},
                        Case{48, {0, 63, 0}},    Case{52, {0, 63, 63}},   Case{55, {0, 16, 63}},
                        Case{56, {31, 31, 63}},  Case{80, {45, 45, 63}},  Case{104, {0, 0, 28}},
                        Case{128, {14, 14, 28}}, Case{152, {20, 20, 28}}, Case{176, {0, 0, 16}},
                        Case{200, {8, 8, 16}},   Case{224, {11, 11, 16}}, Case{247, {11, 12, 16}}})
    EXPECT_EQ(screen.palette_entry(c.attribute), c.colour) << c.attribute;
  // The nine circles end at 32 + 9 * 24 - 1 = 247, and the eight attributes left over are black.
  for (int attribute = 248; attribute < 256; ++attribute)
    EXPECT_EQ(screen.palette_entry(attribute), (Rgb6{0, 0, 0})) << attribute;
}

TEST(PaletteAttributeTest, PackedColourIsBlueGreenRed) {
  Screen screen;
  // Blue is in the third byte, green in the second and red in the lowest, so 61, 22 and 5 come
  // back as red 5, green 22 and blue 61. SetPaletteEntry below takes its levels in the order red,
  // green, blue instead.
  screen.SetPaletteAttribute(3, 65536 * 61 + 256 * 22 + 5);
  EXPECT_EQ(screen.palette_entry(3), (Rgb6{5, 22, 61}));
  screen.SetPaletteEntry(4, 1, 2, 63);
  EXPECT_EQ(screen.palette_entry(4), (Rgb6{1, 2, 63}));
  screen.SetScreenMode(ScreenMode::Graphics320x200);
  screen.SetPaletteEntry(255, 63, 0, 9);
  EXPECT_EQ(screen.palette_entry(255), (Rgb6{63, 0, 9}));
}

TEST(PaletteAttributeTest, OutOfRangeIsErrorFiveAndChangesNothing) {
  struct Case {
    ScreenMode mode;
    int attribute;
    std::int32_t packed;
  };
  // A valid colour makes sure that the first four cases fail because of the attribute alone.
  const std::int32_t kGood = PackColour(1, 2, 3);
  // The attribute limit depends on the mode: 16 is refused where there are 16 colours, and 256
  // where there are 256. Each of the three low bytes must be at most 63, and the top byte must be
  // 0. 0x01000000 would pass as black if that byte were ignored.
  for (const Case& c : {
           Case{ScreenMode::Text80x25, 16, kGood},
           Case{ScreenMode::Graphics640x480, -1, kGood},
           Case{ScreenMode::Graphics640x480, 16, kGood},
           Case{ScreenMode::Graphics320x200, 256, kGood},
           Case{ScreenMode::Graphics640x480, 2, -1},
           Case{ScreenMode::Graphics640x480, 2, PackColour(64, 0, 0)},
           Case{ScreenMode::Graphics640x480, 2, PackColour(0, 64, 0)},
           Case{ScreenMode::Graphics640x480, 2, PackColour(0, 0, 64)},
           Case{ScreenMode::Graphics640x480, 2, 0x01000000},  // the top byte
           Case{ScreenMode::Graphics320x200, 2, 0xFF},
       }) {
    Screen screen;
    screen.SetScreenMode(c.mode);
    const Rgb6 before = screen.palette_entry(2);
    EXPECT_EQ(ErrorNumberOf([&] { screen.SetPaletteAttribute(c.attribute, c.packed); }), 5)
        << c.attribute << " " << c.packed;
    EXPECT_EQ(screen.palette_entry(2), before);
  }
}

TEST(PaletteAttributeTest, SetPaletteEntryRefusesEveryLevelOutOfRange) {
  struct Case {
    int attribute, red, green, blue;
  };
  // Each level must be checked before the three are packed, since a bad one can carry into its
  // neighbour and give a valid sum: -256 + 256 * 1 = 0 for red -256 and green 1.
  for (const Case& c : {Case{2, -1, 0, 0}, Case{2, 0, -1, 5}, Case{2, 0, 0, -1}, Case{2, 64, 0, 0},
                        Case{2, 0, 0, 64}, Case{2, 256, 0, 0},  // would read as green 1
                        Case{2, -256, 1, 0},                    // would read as black
                        Case{16, 0, 0, 0}}) {
    Screen screen;
    screen.SetScreenMode(ScreenMode::Graphics640x480);
    EXPECT_EQ(ErrorNumberOf([&] {
                screen.SetPaletteEntry(
                    static_cast<std::int16_t>(c.attribute), static_cast<std::int16_t>(c.red),
                    static_cast<std::int16_t>(c.green), static_cast<std::int16_t>(c.blue));
              }),
              5);
    // Attribute 2 still has its default green, also after the last case, which names attribute 16.
    EXPECT_EQ(screen.palette_entry(2), (Rgb6{0, 42, 0}));
  }
}

TEST(FrameTest, GraphicsFrameIsThePixelsAndPalette) {
  for (ScreenMode mode : {ScreenMode::Graphics640x480, ScreenMode::Graphics320x200}) {
    Screen screen;
    screen.SetScreenMode(mode);
    const int width = screen.geometry().width_px, height = screen.geometry().height_px;
    // The two points are the end of the first row and the start of the last one. A frame with
    // width and height swapped, or with padded rows, would show them elsewhere.
    screen.PlotPixel(width - 1, 0, 5);
    screen.PlotPixel(0, height - 1, 6);
    screen.SetPaletteAttribute(5, PackColour(7, 8, 9));
    const Frame frame = screen.CurrentFrame();
    ASSERT_EQ(frame.width_px, width);
    ASSERT_EQ(frame.height_px, height);
    ASSERT_EQ(frame.pixels.size(), static_cast<std::size_t>(width * height));
    EXPECT_EQ(frame.pixels[static_cast<std::size_t>(width - 1)], 5);
    EXPECT_EQ(frame.pixels[static_cast<std::size_t>((height - 1) * width)], 6);
    // Pixels are attribute numbers to be looked up in this palette, so its size follows the mode:
    // 16 or 256 entries.
    EXPECT_EQ(frame.palette.size(), static_cast<std::size_t>(screen.geometry().colours));
    EXPECT_EQ(frame.palette[5], (Rgb6{7, 8, 9}));
  }
}

TEST(FrameTest, TextScreenIsPaintedFromItsCells) {
  Screen screen;
  screen.SetTextColour(14, 1);
  screen.SetTextPosition(2, 3);
  screen.PrintText("A", TextEnding::NoBreak);
  const Frame frame = screen.CurrentFrame();
  ASSERT_EQ(frame.width_px, 640);
  // 25 rows of 16-pixel cells make 400 lines.
  ASSERT_EQ(frame.height_px, 400);
  ASSERT_EQ(frame.pixels.size(), 640u * 400u);
  EXPECT_EQ(frame.palette.size(), 16u);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      // The highest bit of a glyph row is its leftmost pixel.
      const bool lit = kGlyphs8x16['A'][static_cast<std::size_t>(y)] & (0x80 >> x);
      // Row 2, column 3 starts at pixel row (2 - 1) * 16 = 16 and pixel column (3 - 1) * 8 = 16.
      // Positions count from 1 and pixels from 0.
      const std::size_t at = static_cast<std::size_t>((16 + y) * 640 + 16 + x);
      EXPECT_EQ(frame.pixels[at], lit ? 14 : 1) << x << "," << y;
    }
  EXPECT_EQ(frame.pixels[0], 0);  // a blank cell in the colours of the cleared screen
}

TEST(FrameTest, ChangesMarkTheScreenDirty) {
  Screen screen;
  screen.SetScreenMode(ScreenMode::Graphics640x480);
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  // The changes all act on the same screen, in this order. The palette step turns attribute 1 from
  // its default blue to black, so it is a real change.
  const std::vector<Step> steps = {
      {"pixel", [&] { screen.PlotPixel(1, 1, 3); }},
      {"palette", [&] { screen.SetPaletteAttribute(1, 0); }},
      {"text", [&] { screen.PrintText("x", TextEnding::NoBreak); }},
      {"line", [&] { screen.DrawLine(0, 0, 5, 5, 2, LineShape::Line); }},
      {"clear", [&] { screen.ClearScreen(); }},
  };
  for (const Step& step : steps) {
    // Without clearing the mark before each step, the first change would hide a later one that
    // fails to set it.
    screen.ClearDirty();
    step.change();
    EXPECT_TRUE(screen.dirty()) << step.name;
  }
  // Reading a pixel and moving the cursor alter nothing in the frame, so they must not cause it to
  // be presented again.
  screen.ClearDirty();
  (void)screen.ReadPixel(1, 1);
  screen.SetTextPosition(2, 2);
  EXPECT_FALSE(screen.dirty());
}

}  // namespace
}  // namespace dotveil
