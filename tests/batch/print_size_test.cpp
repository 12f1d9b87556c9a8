// Print sizes in pixels: round(length x dpi) in every unit, forms that are no print size refused,
// and a print too large refused with the largest one of its shape that can be drawn.
#include "linked/print_size.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "linked/linked_render.h"

namespace dotveil::testing {
namespace {

struct PrintCase {
  const char* text;
  double dpi;
  int width_px;  // 0: refused
  int height_px;
};

TEST(PrintSizeTest, LengthsTimesDpiRoundedAndOtherFormsRefused) {
  for (const PrintCase& c : {
           PrintCase{"20x15cm", 300, 2362, 1772},
           PrintCase{"200x150mm", 300, 2362, 1772},
           PrintCase{"8x6in", 100, 800, 600},
           PrintCase{"0.5x.25in", 96, 48, 24},
           PrintCase{"20x15", 300, 0, 0},
           PrintCase{"20x15km", 300, 0, 0},
           PrintCase{"x15cm", 300, 0, 0},
           PrintCase{"-2x3cm", 300, 0, 0},
           PrintCase{"1e2x3cm", 300, 0, 0},
           PrintCase{"2.0.1x3cm", 300, 0, 0},
           PrintCase{"0x3cm", 300, 0, 0},
           PrintCase{"0.01x0.01mm", 300, 0, 0},
       }) {
    SCOPED_TRACE(c.text);
    const PrintSize print = PrintSizeOf(c.text, c.dpi);
    if (c.width_px == 0) {
      EXPECT_FALSE(print.size);
      EXPECT_FALSE(print.refusal.empty());
      continue;
    }
    ASSERT_TRUE(print.size) << print.refusal;
    EXPECT_EQ(print.size->width_px, c.width_px);
    EXPECT_EQ(print.size->height_px, c.height_px);
  }
}

TEST(PrintSizeTest, APrintTooLargeNamesTheLargestThatFits) {
  for (const char* text : {"200x150cm", "3000x100mm", "100x100in"}) {
    SCOPED_TRACE(text);
    const PrintSize print = PrintSizeOf(text, 300);
    ASSERT_FALSE(print.size);
    const std::string named = print.refusal.substr(print.refusal.rfind(' ') + 1);
    const PrintSize largest = PrintSizeOf(named, 300);
    ASSERT_TRUE(largest.size) << print.refusal;
    const std::int64_t pixels =
        static_cast<std::int64_t>(largest.size->width_px) * largest.size->height_px;
    // Within a few tenths of the unit of the limit that stopped it: the side or the pixels.
    EXPECT_TRUE(largest.size->width_px > kMaxPictureSidePx - 60 ||
                largest.size->height_px > kMaxPictureSidePx - 60 ||
                pixels > kMaxPicturePixels / 50 * 49)
        << named;
  }
}

}  // namespace
}  // namespace dotveil::testing
