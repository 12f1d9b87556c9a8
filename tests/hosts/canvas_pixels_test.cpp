// A screen picture as canvas pixels: every colour number through the frame's palette, widened
// to 8 bits, opaque; numbers beyond a 16-entry palette black.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "hosts/web/canvas_pixels.h"

namespace dotveil {
namespace {

TEST(CanvasPixelsTest, LooksEachPixelUpInThePaletteWidenedToEightBits) {
  const std::array<Rgb6, 16> palette = {Rgb6{0, 0, 0}, Rgb6{63, 0, 0}, Rgb6{0, 32, 0},
                                        Rgb6{1, 2, 63}};
  const std::vector<std::uint8_t> pixels = {1, 2, 3, 0, 3, 200};
  const Frame frame{3, 2, pixels, palette};
  std::vector<std::uint8_t> rgba = {9, 9};  // whatever was there before
  FrameToCanvasPixels(frame, rgba);
  const std::vector<std::uint8_t> expected = {
      255, 0, 0, 255,  0, 130, 0, 255,  4, 8, 255, 255,
      0, 0, 0, 255,    4, 8, 255, 255,  0, 0, 0, 255};
  EXPECT_EQ(rgba, expected);
}

TEST(CanvasPixelsTest, TakesAllTwoHundredFiftySixEntries) {
  std::vector<Rgb6> palette(256);
  palette[255] = Rgb6{63, 63, 63};
  const std::vector<std::uint8_t> pixels = {255};
  std::vector<std::uint8_t> rgba;
  FrameToCanvasPixels(Frame{1, 1, pixels, palette}, rgba);
  EXPECT_EQ(rgba, (std::vector<std::uint8_t>{255, 255, 255, 255}));
}

}  // namespace
}  // namespace dotveil
