// What both hosts share: typed UTF-8 to code page 437, text made safe for a terminal, the 4:3
// place of the picture, and a time of day as the hosts are given one.
#include <gtest/gtest.h>

#include <string>

#include "hosts/common/letterbox.h"
#include "hosts/common/terminal_text.h"
#include "hosts/common/time_of_day.h"
#include "device/utf8.h"

namespace dotveil {
namespace {

// The result is a count of hundredths since midnight. Most cases set one field alone, so a wrong
// weight shows by itself; 12:34:56.78 combines them to 4529678, and the last case is the largest
// value, 8639999.
TEST(TimeOfDayTest, ReadsHoursMinutesSecondsAndHundredths) {
  struct Case {
    const char* text;
    int hundredths;
  };
  const Case cases[] = {
      {"00:00:00.00", 0},
      {"00:00:00.01", 1},
      {"00:00:01.00", 100},
      {"00:01:00.00", 6000},
      {"01:00:00.00", 360000},
      {"12:34:56.78", ((12 * 60 + 34) * 60 + 56) * 100 + 78},
      {"23:59:59.99", 24 * 60 * 60 * 100 - 1},
  };
  // An empty optional never equals a number, so a refused text fails here as well.
  for (const Case& c : cases) EXPECT_EQ(ParseTimeOfDay(c.text), c.hundredths) << c.text;
}

// Each field needs exactly two digits within its range, and the separators are fixed. Blanks are
// not trimmed, and the sign in ".-1" must not pass as part of a number.
TEST(TimeOfDayTest, RefusesAnythingElse) {
  for (const char* text : {"", "24:00:00.00", "12:60:00.00", "12:00:60.00", "1:00:00.00",
                           "12:00:00", "12:00:00.0", "12:00:00.000", "12-00-00.00", "12:00:00,00",
                           " 12:00:00.00", "12:00:00.00 ", "1a:00:00.00", "12:00:00.-1"})
    EXPECT_EQ(ParseTimeOfDay(text), std::nullopt) << '"' << text << '"';
}

// A valid character with no place in the code page is dropped by itself: five characters go in and
// four bytes come out.
TEST(Utf8Test, KeepsWhatCodePage437HasAndDropsTheRest) {
  EXPECT_EQ(Utf8ToCp437("Az 9"), "Az 9");
  // ┌ ↓ é ░, then a euro sign the code page lacks.
  EXPECT_EQ(Utf8ToCp437("\xE2\x94\x8C\xE2\x86\x93\xC3\xA9\xE2\x96\x91\xE2\x82\xAC"),
            (std::string{static_cast<char>(0xDA), static_cast<char>(0x19), static_cast<char>(0x82),
                         static_cast<char>(0xB0)}));
}

// Covers an impossible byte, sequences cut short, an overlong form, a surrogate and a stray
// continuation byte.
TEST(Utf8Test, RefusesMalformedText) {
  for (const char* text : {"\xFF", "\xC3", "\xE2\x94", "\xC0\x80", "\xED\xA0\x80", "a\x80"})
    EXPECT_FALSE(DecodeUtf8(text)) << text;
  EXPECT_EQ(DecodeUtf8("\xF0\x9F\x98\x80"), std::u32string(1, U'\U0001F600'));
  // Malformed input gives an empty result as a whole. Even the good "ok" before the bad byte is
  // lost, unlike a valid character that is merely not in the code page.
  EXPECT_EQ(Utf8ToCp437("ok\xFF"), "");
}

// The texts are std::string, not pointers, because one case holds a zero byte and gives its
// length.
struct TerminalCase {
  const char* name;
  std::string text;
  std::string printed;
};

TEST(TerminalTextTest, ControlCharactersAndBrokenUtf8AreEscapedTheRestKept) {
  // Bytes are escaped one by one, so the two bytes of a C1 control give two escapes. Its literal
  // is split because "\x9B31" would be read as one long hex escape. A backslash already in the
  // text stays as it is.
  const TerminalCase cases[] = {
      {"Plain", "PICTURE.PCX: no such file", "PICTURE.PCX: no such file"},
      {"OtherScripts", "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80",
       "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80"},
      {"TitleSequence", "\x1B]0;owned\x07", "\\x1B]0;owned\\x07"},
      {"ClearScreen", "a\x1B[2Jb", "a\\x1B[2Jb"},
      {"LineBreaks", "one\ntwo\rthree", "one\\x0Atwo\\x0Dthree"},
      {"TabAndNul", std::string("\t\0", 2), "\\x09\\x00"},
      {"Delete", "\x7F", "\\x7F"},
      {"C1Control", "\xC2\x9B" "31m", "\\xC2\\x9B" "31m"},
      {"LoneByte", "x\xFFy", "x\\xFFy"},
      {"CutSequence", "\xE2\x82", "\\xE2\\x82"},
      {"CutAtTheEnd", "ok\xF0\x9F", "ok\\xF0\\x9F"},
      {"Overlong", "\xC0\xAF", "\\xC0\\xAF"},
      {"Surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"StrayContinuation", "\x80z", "\\x80z"},
      {"Backslash", "a\\b", "a\\b"},
  };
  for (const TerminalCase& c : cases) EXPECT_EQ(ForTerminal(c.text), c.printed) << c.name;
}

struct Placement {
  int output_width_px;
  int output_height_px;
  int picture_width_px;
  PixelRect expected;
};

void PrintTo(const Placement& p, std::ostream* out) {
  *out << p.picture_width_px << " wide in " << p.output_width_px << "x" << p.output_height_px;
}

class LetterboxTest : public ::testing::TestWithParam<Placement> {};

// With 1300 x 1000 and a picture 640 wide, scale 2 gives 1280 x 960, since scale 3 would be 1920
// wide. The borders are (1300 - 1280) / 2 = 10 and (1000 - 960) / 2 = 20.
TEST_P(LetterboxTest, PlacesAnExact4By3Rectangle) {
  const Placement& p = GetParam();
  const PixelRect rect = LetterboxRect(p.output_width_px, p.output_height_px, p.picture_width_px);
  EXPECT_EQ(rect, p.expected);
  // Multiplying crosswise tests the ratio in whole numbers without rounding, and it also holds for
  // the empty rectangle of a window with no width.
  EXPECT_EQ(rect.width_px * 3, rect.height_px * 4);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxTest,
    ::testing::Values(
        Placement{640, 480, 640, {0, 0, 640, 480}}, Placement{1280, 960, 640, {0, 0, 1280, 960}},
        Placement{1920, 1080, 640, {320, 60, 1280, 960}},  // whole scale 2, black borders
        Placement{1000, 1000, 640, {180, 260, 640, 480}},
        Placement{320, 240, 320, {0, 0, 320, 240}},  // 320 x 200 shown with tall pixels
        Placement{1600, 1200, 320, {0, 0, 1600, 1200}},
        Placement{1920, 1080, 320, {320, 60, 1280, 960}},
        Placement{1300, 1000, 640, {10, 20, 1280, 960}},  // the text picture, 640 x 400
        Placement{600, 300, 640, {100, 0, 400, 300}},     // smaller than the picture
        Placement{0, 480, 640, {0, 0, 0, 0}}));

}  // namespace
}  // namespace dotveil
