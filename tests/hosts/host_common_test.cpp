// What both hosts share: typed UTF-8 to code page 437, and the 4:3 place of the picture.
#include <gtest/gtest.h>

#include <string>

#include "hosts/common/letterbox.h"
#include "hosts/common/utf8.h"

namespace dotveil {
namespace {

TEST(Utf8Test, KeepsWhatCodePage437HasAndDropsTheRest) {
  EXPECT_EQ(Utf8ToCp437("Az 9"), "Az 9");
  // ┌ ↓ é ░, then a euro sign the code page lacks.
  EXPECT_EQ(Utf8ToCp437("\xE2\x94\x8C\xE2\x86\x93\xC3\xA9\xE2\x96\x91\xE2\x82\xAC"),
            (std::string{static_cast<char>(0xDA), static_cast<char>(0x19), static_cast<char>(0x82),
                         static_cast<char>(0xB0)}));
}

TEST(Utf8Test, RefusesMalformedText) {
  for (const char* text : {"\xFF", "\xC3", "\xE2\x94", "\xC0\x80", "\xED\xA0\x80", "a\x80"})
    EXPECT_FALSE(DecodeUtf8(text)) << text;
  EXPECT_EQ(DecodeUtf8("\xF0\x9F\x98\x80"), std::u32string(1, U'\U0001F600'));
  EXPECT_EQ(Utf8ToCp437("ok\xFF"), "");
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

TEST_P(LetterboxTest, PlacesAnExact4By3Rectangle) {
  const Placement& p = GetParam();
  const PixelRect rect = LetterboxRect(p.output_width_px, p.output_height_px, p.picture_width_px);
  EXPECT_EQ(rect, p.expected);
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
