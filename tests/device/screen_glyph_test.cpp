// Code page 437: the Unicode table, UTF-8 forms and the glyphs converted from the console fonts.
#include <gtest/gtest.h>

#include <algorithm>

#include "device/cp437.h"
#include "device/glyphs.h"

namespace dotveil {
namespace {

TEST(Cp437Test, TableHoldsTheCodePage) {
  struct Case {
    int code;
    char32_t unicode;
  };
  for (const Case& c :
       {Case{0x01, U'☺'}, Case{0x19, U'↓'}, Case{0x1F, U'▼'}, Case{0x41, U'A'}, Case{0x7F, U'⌂'},
        Case{0x80, U'Ç'}, Case{0x9E, U'₧'}, Case{0xB3, U'│'}, Case{0xC4, U'─'}, Case{0xDA, U'┌'},
        Case{0xD9, U'┘'}, Case{0xE1, U'ß'}, Case{0xFE, U'■'}, Case{0xFF, U'\u00A0'}}) {
    EXPECT_EQ(kCp437ToUnicode[static_cast<std::size_t>(c.code)], c.unicode) << c.code;
    EXPECT_EQ(UnicodeToCp437(c.unicode), c.code);
  }
}

TEST(Cp437Test, EveryCodeHasItsOwnCharacter) {
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(UnicodeToCp437(kCp437ToUnicode[static_cast<std::size_t>(code)]), code);
  EXPECT_EQ(UnicodeToCp437(U'€'), -1);
}

TEST(Cp437Test, Utf8Forms) {
  EXPECT_EQ(Cp437ToUtf8(0), " ");
  EXPECT_EQ(Cp437ToUtf8('a'), "a");
  EXPECT_EQ(Cp437ToUtf8(0x81), "\xC3\xBC");      // ü
  EXPECT_EQ(Cp437ToUtf8(0x19), "\xE2\x86\x93");  // ↓
  EXPECT_EQ(Cp437ToUtf8(0xC4), "\xE2\x94\x80");  // ─
}

// The pixel columns lit in a glyph row, as a bit mask of the row byte.
template <std::size_t N>
bool HasFullRow(const std::array<std::uint8_t, N>& glyph) {
  return std::find(glyph.begin(), glyph.end(), 0xFF) != glyph.end();
}
template <std::size_t N>
bool IsVerticalLine(const std::array<std::uint8_t, N>& glyph) {
  // Every row lights the same columns, neither none nor all of them.
  return std::all_of(glyph.begin(), glyph.end(),
                     [&](std::uint8_t row) { return row == glyph[0] && row != 0 && row != 0xFF; });
}

TEST(GlyphTest, BoxDrawingLinesComeFromTheRightGlyphs) {
  EXPECT_TRUE(HasFullRow(kGlyphs8x16[0xC4]));
  EXPECT_TRUE(HasFullRow(kGlyphs8x8[0xC4]));
  EXPECT_TRUE(IsVerticalLine(kGlyphs8x16[0xB3]));
  EXPECT_TRUE(IsVerticalLine(kGlyphs8x8[0xB3]));
  // The corners join a horizontal and a vertical line: the top left corner's line runs down,
  // the bottom right corner's runs up.
  EXPECT_EQ(kGlyphs8x16[0xDA].front(), 0);
  EXPECT_NE(kGlyphs8x16[0xDA].back(), 0);
  EXPECT_NE(kGlyphs8x16[0xD9].front(), 0);
  EXPECT_EQ(kGlyphs8x16[0xD9].back(), 0);
}

TEST(GlyphTest, PrintedCharactersAllShowAndBlanksAreEmpty) {
  auto lit = [](const auto& glyph) {
    return std::any_of(glyph.begin(), glyph.end(), [](std::uint8_t row) { return row != 0; });
  };
  for (int code : {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9, 0xC3, 0xB4, 0xC2, 0xC1, 0x19}) {
    EXPECT_TRUE(lit(kGlyphs8x16[static_cast<std::size_t>(code)])) << code;
    EXPECT_TRUE(lit(kGlyphs8x8[static_cast<std::size_t>(code)])) << code;
  }
  for (int code = 0x21; code < 0x7F; ++code) {
    EXPECT_TRUE(lit(kGlyphs8x16[static_cast<std::size_t>(code)])) << code;
    EXPECT_TRUE(lit(kGlyphs8x8[static_cast<std::size_t>(code)])) << code;
  }
  EXPECT_FALSE(lit(kGlyphs8x16[' ']));
  EXPECT_FALSE(lit(kGlyphs8x16[0]));
  EXPECT_FALSE(lit(kGlyphs8x8[' ']));
  // 'A' and 'B' differ: the glyphs follow the code, not the font's own order.
  EXPECT_NE(kGlyphs8x16['A'], kGlyphs8x16['B']);
}

// Every character that has a shape in one size has one in the other: the five the 8-row font
// lacks (among them the peseta sign, infinity and the identity sign) are drawn from the 16-row
// shapes, each pair of rows merged, so that every line of the shape is kept.
TEST(GlyphTest, EveryShapedCharacterIsDrawnInBothSizes) {
  auto lit = [](const auto& glyph) {
    return std::any_of(glyph.begin(), glyph.end(), [](std::uint8_t row) { return row != 0; });
  };
  for (std::size_t code = 0; code < 256; ++code)
    EXPECT_EQ(lit(kGlyphs8x8[code]), lit(kGlyphs8x16[code])) << code;
  for (std::size_t code : {0x9Eu, 0xA9u, 0xECu, 0xEFu, 0xF0u})
    for (std::size_t row = 0; row < 8; ++row)
      EXPECT_EQ(kGlyphs8x8[code][row], kGlyphs8x16[code][2 * row] | kGlyphs8x16[code][2 * row + 1])
          << code << " row " << row;
}

}  // namespace
}  // namespace dotveil
