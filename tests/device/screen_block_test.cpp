// Block images: the layouts of both graphics screens, capture and draw, XOR, and the errors.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <random>
#include <vector>

#include "device/screen.h"
#include "device/screen_test_support.h"

namespace dotveil {
namespace {

using testing::ErrorNumberOf;

// Returns a new screen for each call, so no test sees pixels drawn by another. Several tests also
// count on it being black in the chosen mode: rows they never plot are expected to be captured as
// zero bytes.
Screen GraphicsScreen(ScreenMode mode) {
  Screen screen;
  screen.SetScreenMode(mode);
  return screen;
}

// The bytes of a word store, low byte first.
std::vector<std::uint8_t> BytesOf(const std::vector<std::int16_t>& store) {
  // Each word is split by shifts on its unsigned value, so the result does not depend on the byte
  // order of the host. The word 72 becomes 0x48, 0x00, and a filler word of -1 becomes 0xFF, 0xFF.
  std::vector<std::uint8_t> bytes(store.size() * 2);
  for (std::size_t i = 0; i < store.size(); ++i) {
    const auto word = static_cast<std::uint16_t>(store[i]);
    bytes[2 * i] = static_cast<std::uint8_t>(word & 0xFF);
    bytes[2 * i + 1] = static_cast<std::uint8_t>(word >> 8);
  }
  return bytes;
}

// Fills the screen with a pattern that uses every colour of the mode.
void FillPattern(Screen& screen) {
  // The mode must be set first, since its geometry gives the size and the number of colours. The x
  // * y term makes the step between neighbours change from row to row, so a block taken from a
  // wrong row or column is unlikely to match by chance. With 16 colours, pixel (1, 1) is 7 + 13 +
  // 1 = 21, modulo 16 = 5.
  const ModeGeometry& g = screen.geometry();
  for (int y = 0; y < g.height_px; ++y)
    for (int x = 0; x < g.width_px; ++x)
      screen.PlotPixel(x, y, (x * 7 + y * 13 + x * y) % g.colours);
}

// Copies the pixels out, so a snapshot taken before a draw keeps its values while the screen
// changes. Pixel (x, y) is at y * width + x, which the tests below use to look up single pixels.
std::vector<std::uint8_t> PixelsOf(const Screen& screen) {
  const Frame frame = screen.CurrentFrame();
  return {frame.pixels.begin(), frame.pixels.end()};
}

TEST(BlockLayoutTest, SixteenColourRowsArePlanesOfBits) {
  Screen screen = GraphicsScreen(ScreenMode::Graphics640x480);
  // The first eight colours count through the plane bits. Plane 0 is set in the odd ones, 1 0 1 0
  // 1 0 1 0 = 0xAA; plane 1 in 2, 3, 6 and 7 = 0x66; plane 2 in 4 to 7 = 0x1E; plane 3 in 8 alone
  // = 0x01. The ninth pixel, 15, sets the top bit of the second byte in all four planes.
  const int colours[9] = {1, 2, 3, 4, 5, 6, 7, 8, 15};
  for (int x = 0; x < 9; ++x) screen.PlotPixel(100 + x, 50, colours[x]);
  // Room for the block and one guard word on each side: word 0, then 2 header words, then 2 rows x
  // 4 planes x 2 bytes = 16 bytes or 8 words, then word 11.
  std::vector<std::int16_t> store(12, -1);
  screen.CaptureBlock(100, 50, 108, 51, store, 1);
  const std::vector<std::uint8_t> bytes = BytesOf(store);
  // Width field 9, height 2, then per pixel row four plane rows of 2 bytes each.
  const std::vector<std::uint8_t> expected = {
      9,    0,    2,    0,                             // width field, height
      0xAA, 0x80, 0x66, 0x80, 0x1E, 0x80, 0x01, 0x80,  // row 50: planes 0 to 3
      0,    0,    0,    0,    0,    0,    0,    0};    // row 51: black
  // Skips the 2 bytes of the guard word, then takes the 4 header bytes and 16 data bytes.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 2, bytes.begin() + 22), expected);
  EXPECT_EQ(store[0], -1);   // before the start word
  EXPECT_EQ(store[11], -1);  // after the block
}

TEST(BlockLayoutTest, TwoHundredFiftySixColourRowsAreBytes) {
  Screen screen = GraphicsScreen(ScreenMode::Graphics320x200);
  for (int x = 0; x < 9; ++x) screen.PlotPixel(10 + x, 20, 200 + x);
  std::vector<std::int16_t> store(20, 0);
  screen.CaptureBlock(18, 21, 10, 20, store, 0);  // corners in either order
  const std::vector<std::uint8_t> bytes = BytesOf(store);
  EXPECT_EQ(store[0], 72);  // 9 pixels x 8 bits
  EXPECT_EQ(store[1], 2);
  // The 4 header bytes come first, then one byte per pixel. Row 20 fills bytes 4 to 12, and row 21
  // follows at byte 13 with no padding, although the row length is odd.
  for (int x = 0; x < 9; ++x) EXPECT_EQ(bytes[static_cast<std::size_t>(4 + x)], 200 + x);
  for (int x = 0; x < 9; ++x) EXPECT_EQ(bytes[static_cast<std::size_t>(13 + x)], 0);
}

TEST(BlockLayoutTest, BlockSizesFillTheStoreExactly) {
  struct Case {
    ScreenMode mode;
    int width, height;
    std::size_t words;
  };
  // Words are 2 for the header plus half the data bytes. On the 16-colour screen 20 pixels need 3
  // bytes per plane, so 10 rows x 4 planes x 3 bytes = 120 bytes, or 62 words in all. On the
  // 256-colour screen 100 x 50 pixels are 5000 bytes, or 2502 words.
  for (const Case& c : {Case{ScreenMode::Graphics640x480, 20, 10, 62},
                        Case{ScreenMode::Graphics320x200, 100, 50, 2502},
                        Case{ScreenMode::Graphics640x480, 80, 480, 2 + 480 * 4 * 10 / 2}}) {
    Screen screen = GraphicsScreen(c.mode);
    FillPattern(screen);
    // The block starts at word 3, so the three words before it come on top of its size. The second
    // store is one word shorter, which must give error 5.
    std::vector<std::int16_t> fits(c.words + 3, 0);
    EXPECT_EQ(ErrorNumberOf([&] { screen.CaptureBlock(0, 0, c.width - 1, c.height - 1, fits, 3); }),
              0);
    std::vector<std::int16_t> short_store(c.words + 2, 7);
    EXPECT_EQ(ErrorNumberOf(
                  [&] { screen.CaptureBlock(0, 0, c.width - 1, c.height - 1, short_store, 3); }),
              5);
    EXPECT_EQ(short_store, std::vector<std::int16_t>(c.words + 2, 7));  // untouched
  }
}

TEST(BlockTest, CaptureAndDrawBackLeavesTheScreenUnchanged) {
  struct Case {
    ScreenMode mode;
    int x1, y1, x2, y2;
  };
  // A block that starts and ends inside a byte, and the whole screen, in both modes.
  for (const Case& c : {Case{ScreenMode::Graphics640x480, 3, 5, 11, 9},
                        Case{ScreenMode::Graphics640x480, 0, 0, 639, 479},
                        Case{ScreenMode::Graphics320x200, 7, 1, 50, 60},
                        Case{ScreenMode::Graphics320x200, 0, 0, 319, 199}}) {
    Screen screen = GraphicsScreen(c.mode);
    FillPattern(screen);
    const std::vector<std::uint8_t> before = PixelsOf(screen);
    // Large enough for both modes: the whole 640 x 480 screen takes 640 / 8 x 4 x 480 = 153600
    // bytes, which is 76800 words plus the header and the 5 words before it.
    std::vector<std::int16_t> store(160000, 0);
    screen.CaptureBlock(c.x1, c.y1, c.x2, c.y2, store, 5);
    screen.DrawBlock(c.x1, c.y1, store, 5, BlockAction::BlockReplace);
    EXPECT_EQ(PixelsOf(screen), before);
    // Drawn elsewhere on a cleared screen, it shows the same pixels there.
    screen.ClearScreen();
    // The new left edge gives the pixels another position within a byte. The block captured at x =
    // 3 is now drawn at x = 0, so the test does not pass merely because both calls use the same
    // shift.
    screen.DrawBlock(0, 0, store, 5, BlockAction::BlockReplace);
    const int width = screen.geometry().width_px;
    for (int y = 0; y <= c.y2 - c.y1; ++y)
      for (int x = 0; x <= c.x2 - c.x1; ++x)
        ASSERT_EQ(screen.ReadPixel(x, y),
                  before[static_cast<std::size_t>((c.y1 + y) * width + c.x1 + x)]);
  }
}

TEST(BlockTest, XorCombinesAndTwiceRestores) {
  for (ScreenMode mode : {ScreenMode::Graphics640x480, ScreenMode::Graphics320x200}) {
    Screen screen = GraphicsScreen(mode);
    FillPattern(screen);
    std::vector<std::int16_t> store(4000, 0);
    screen.CaptureBlock(20, 30, 36, 40, store, 0);
    // These must be read before the box is drawn, because the box covers (20, 30) and (21, 30)
    // too. The stored block keeps the old colours, and the expected values below need them.
    const int block_first = screen.ReadPixel(20, 30), block_second = screen.ReadPixel(21, 30);
    // The box lies under the whole 17 x 11 target, giving a known background of 3; the single
    // pixel of 9 gives the second column a different one. On the 16-colour screen the block starts
    // with 10 and 15, so the results are 3 ^ 10 = 9 and 9 ^ 15 = 6.
    screen.DrawLine(0, 0, 100, 100, 3, LineShape::FilledBox);
    screen.PlotPixel(41, 60, 9);
    const std::vector<std::uint8_t> before = PixelsOf(screen);
    screen.DrawBlock(40, 60, store, 0, BlockAction::BlockXor);
    EXPECT_EQ(screen.ReadPixel(40, 60), 3 ^ block_first);
    EXPECT_EQ(screen.ReadPixel(41, 60), 9 ^ block_second);
    screen.DrawBlock(40, 60, store, 0, BlockAction::BlockXor);
    EXPECT_EQ(PixelsOf(screen), before);
  }
}

TEST(BlockTest, XorWithBlackLeavesTheScreen) {
  Screen screen = GraphicsScreen(ScreenMode::Graphics640x480);
  std::vector<std::int16_t> store(100, 0);
  // The capture has to come before the pattern is drawn, while the screen is still black.
  screen.CaptureBlock(0, 0, 9, 9, store, 0);  // all black
  FillPattern(screen);
  const std::vector<std::uint8_t> before = PixelsOf(screen);
  screen.DrawBlock(300, 300, store, 0, BlockAction::BlockXor);
  EXPECT_EQ(PixelsOf(screen), before);
}

TEST(BlockTest, UnusedLowBitsAreIgnoredWhenDrawing) {
  Screen screen = GraphicsScreen(ScreenMode::Graphics640x480);
  std::vector<std::int16_t> store(20, 0);
  screen.PlotPixel(0, 0, 15);
  screen.PlotPixel(8, 0, 15);
  screen.CaptureBlock(0, 0, 8, 0, store, 0);  // 9 wide: 7 unused bits in each plane row
  auto bytes = std::as_writable_bytes(std::span(store));
  // Plane p has its second byte at 4 + 2p + 1. The OR turns 0x80 into 0xFF: the top bit, which is
  // the ninth pixel, stays as captured, and the seven bits without a pixel are all set.
  for (std::size_t plane = 0; plane < 4; ++plane) bytes[4 + plane * 2 + 1] |= std::byte{0x7F};
  screen.ClearScreen();
  screen.DrawBlock(10, 0, store, 0, BlockAction::BlockReplace);
  EXPECT_EQ(screen.ReadPixel(10, 0), 15);
  EXPECT_EQ(screen.ReadPixel(18, 0), 15);  // the ninth pixel: the top bits
  // Column 19 would light up if the first unused bit were drawn as a tenth pixel.
  EXPECT_EQ(screen.ReadPixel(19, 0), 0);   // the block ends there
}

// The 16-colour layout bit by bit: plane p of pixel x is bit 7 - x mod 8 of byte x / 8 of that
// plane's row.
std::vector<std::uint8_t> PlaneRowsByBits(const std::vector<std::uint8_t>& pixels, int width) {
  // Rounds up to whole bytes, so 9 pixels take 2 bytes per plane. In a row 16 wide, pixel 10 of
  // colour 5 sets mask 0x80 >> 2 = 0x20 in planes 0 and 2, at bytes 1 and 2 * 2 + 1 = 5.
  const std::size_t plane_bytes = (static_cast<std::size_t>(width) + 7) / 8;
  std::vector<std::uint8_t> rows(4 * plane_bytes, 0);
  for (int x = 0; x < width; ++x)
    for (int plane = 0; plane < 4; ++plane)
      if ((pixels[static_cast<std::size_t>(x)] >> plane) & 1)
        rows[static_cast<std::size_t>(plane) * plane_bytes + static_cast<std::size_t>(x / 8)] |=
            static_cast<std::uint8_t>(0x80u >> (x % 8));
  return rows;
}

// Random screens and blocks of every width from 1 to 40 and the widest, at every offset within
// a byte: what CaptureBlock stores and DrawBlock draws, compared with the layout bit by bit.
TEST(BlockTest, SixteenColourBlocksMatchTheLayoutBitByBit) {
  // The fixed seed repeats the same screens and images on each run with the same standard library,
  // so a failing width can be reproduced.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> colour(0, 15), byte(0, 255);
  std::vector<int> widths(40);
  std::iota(widths.begin(), widths.end(), 1);
  widths.push_back(640);
  for (const int width : widths) {
    SCOPED_TRACE(width);
    Screen screen = GraphicsScreen(ScreenMode::Graphics640x480);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 640; ++x) screen.PlotPixel(x, y, colour(random));
    // Left edges run from 3 to 10, which covers all eight positions within a byte: width 8 starts
    // at 3, width 5 at 8. The full width leaves no room for an offset and must start at 0.
    const int left = width == 640 ? 0 : width % 8 + 3;
    std::vector<std::int16_t> store(4000, -1);
    screen.CaptureBlock(left, 0, left + width - 1, 2, store, 1);
    const std::vector<std::uint8_t> bytes = BytesOf(store);
    const std::size_t row_bytes = 4 * ((static_cast<std::size_t>(width) + 7) / 8);
    for (int y = 0; y < 3; ++y) {
      std::vector<std::uint8_t> pixels;
      for (int x = 0; x < width; ++x)
        pixels.push_back(static_cast<std::uint8_t>(screen.ReadPixel(left + x, y)));
      // Data starts at byte 6: 2 bytes for the word before the start word and 4 for the header.
      const auto first = bytes.begin() + 6 + static_cast<std::ptrdiff_t>(y * row_bytes);
      ASSERT_EQ(std::vector<std::uint8_t>(first, first + static_cast<std::ptrdiff_t>(row_bytes)),
                PlaneRowsByBits(pixels, width));
    }

    // Any bytes drawn, replacing and XOR: each pixel from its four plane bits.
    std::vector<std::uint8_t> image(4 + 3 * row_bytes);
    // The bits past the width are random as well, so a draw that used them would show beside the
    // block. The header is written over the random bytes afterwards; width 640 becomes 0x80, 0x02.
    for (std::uint8_t& b : image) b = static_cast<std::uint8_t>(byte(random));
    image[0] = static_cast<std::uint8_t>(width & 0xFF);
    image[1] = static_cast<std::uint8_t>(width >> 8);
    image[2] = 3;
    image[3] = 0;
    std::vector<std::int16_t> drawn((image.size() + 1) / 2, 0);
    std::memcpy(drawn.data(), image.data(), image.size());
    // The second pass draws the same image over the result of the first, so the XOR is expected to
    // turn each pixel of the block to 0.
    for (BlockAction action : {BlockAction::BlockReplace, BlockAction::BlockXor}) {
      // Taken anew for each action, as XOR depends on what the screen holds just before the draw.
      // It also supplies the pixel right of the block; at full width that column is off the
      // screen, where ReadPixel is expected to give -1.
      const std::vector<std::uint8_t> before = PixelsOf(screen);
      screen.DrawBlock(left, 0, drawn, 0, action);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < width; ++x) {
          int expected = 0;
          for (int plane = 0; plane < 4; ++plane)
            if (image[4 + static_cast<std::size_t>(y) * row_bytes +
                      static_cast<std::size_t>(plane) * (row_bytes / 4) +
                      static_cast<std::size_t>(x / 8)] &
                (0x80u >> (x % 8)))
              expected |= 1 << plane;
          if (action == BlockAction::BlockXor)
            expected ^= before[static_cast<std::size_t>(y * 640 + left + x)];
          ASSERT_EQ(screen.ReadPixel(left + x, y), expected) << x << ", " << y;
        }
      // Nothing beside the block changes.
      EXPECT_EQ(screen.ReadPixel(left + width, 0), left + width < 640
                                                        ? before[static_cast<std::size_t>(
                                                              left + width)]
                                                        : -1);
    }
  }
}

// A header of a block image: width field and height.
std::vector<std::int16_t> BlockHeader(int width_field, int height, std::size_t words) {
  // Needs at least 2 words, since both header words are written without a check. The rest stays
  // zero, so a draw that succeeds paints black.
  std::vector<std::int16_t> store(words, 0);
  store[0] = static_cast<std::int16_t>(width_field);
  store[1] = static_cast<std::int16_t>(height);
  return store;
}

TEST(BlockErrorTest, DrawRefusesBadBlocksAndChangesNothing) {
  struct Case {
    const char* what;
    ScreenMode mode;
    std::vector<std::int16_t> store;
    int x, y, start_word;
    int error;
  };
  // Most cases sit one step past a limit. Width 10 takes 2 bytes x 4 planes = 4 words per row, so
  // 5 rows need 22 words; at (630, 475) the block ends on the last column and row. On the
  // 256-colour screen the width field counts bits: 80 is 10 pixels, and 12 is not a whole number
  // of them. A start word outside the store gives 9, the other refusals 5.
  const std::vector<Case> cases = {
      {"fits exactly", ScreenMode::Graphics640x480, BlockHeader(10, 5, 2 + 5 * 4), 630, 475, 0, 0},
      {"past the right edge", ScreenMode::Graphics640x480, BlockHeader(10, 5, 100), 631, 0, 0, 5},
      {"past the bottom", ScreenMode::Graphics640x480, BlockHeader(10, 5, 100), 0, 476, 0, 5},
      {"left of the screen", ScreenMode::Graphics640x480, BlockHeader(10, 5, 100), -1, 0, 0, 5},
      {"above the screen", ScreenMode::Graphics320x200, BlockHeader(80, 5, 100), 0, -1, 0, 5},
      {"data past the store", ScreenMode::Graphics640x480, BlockHeader(10, 5, 2 + 5 * 4 - 1), 0, 0,
       0, 5},
      {"data past the store", ScreenMode::Graphics320x200, BlockHeader(16, 3, 4), 0, 0, 0, 5},
      {"header past the store", ScreenMode::Graphics320x200, BlockHeader(16, 1, 2), 0, 0, 1, 5},
      {"width not whole bytes", ScreenMode::Graphics320x200, BlockHeader(12, 1, 100), 0, 0, 0, 5},
      {"zero width", ScreenMode::Graphics640x480, BlockHeader(0, 1, 100), 0, 0, 0, 5},
      {"negative height", ScreenMode::Graphics640x480, BlockHeader(8, -1, 100), 0, 0, 0, 5},
      {"start beyond the store", ScreenMode::Graphics640x480, BlockHeader(8, 1, 100), 0, 0, 100, 9},
      {"negative start", ScreenMode::Graphics640x480, BlockHeader(8, 1, 100), 0, 0, -1, 9},
  };
  for (const Case& c : cases) {
    Screen screen = GraphicsScreen(c.mode);
    FillPattern(screen);
    const std::vector<std::uint8_t> before = PixelsOf(screen);
    EXPECT_EQ(ErrorNumberOf([&] {
                screen.DrawBlock(c.x, c.y, c.store, c.start_word, BlockAction::BlockReplace);
              }),
              c.error)
        << c.what;
    // The case that fits does change the pattern, so only refused draws are compared.
    if (c.error) {
      EXPECT_EQ(PixelsOf(screen), before) << c.what;
    }
  }
  Screen screen = GraphicsScreen(ScreenMode::Graphics640x480);
  // A valid 8 x 1 block that fits both store and screen, leaving the action value as the only
  // reason for the error.
  const std::vector<std::int16_t> store = BlockHeader(8, 1, 100);
  EXPECT_EQ(ErrorNumberOf([&] { screen.DrawBlock(0, 0, store, 0, static_cast<BlockAction>(5)); }),
            5);
}

TEST(BlockErrorTest, DrawReadsNothingBeyondTheStore) {
  // The block claims more rows than the store holds: a view of part of a larger buffer must not
  // be read past its end.
  Screen screen = GraphicsScreen(ScreenMode::Graphics320x200);
  // Width field 32 is 4 pixels, so two rows are 8 bytes and the block needs 2 + 4 = 6 words. The
  // buffer has 8, but the view passed on has only 5, and the view's length is what must count.
  std::vector<std::int16_t> buffer = BlockHeader(8 * 4, 2, 8);
  EXPECT_EQ(ErrorNumberOf([&] {
              screen.DrawBlock(0, 0, std::span<const std::int16_t>(buffer).first(5), 0,
                               BlockAction::BlockReplace);
            }),
            5);
}

TEST(BlockErrorTest, CaptureRefusesAndLeavesTheStore) {
  struct Case {
    const char* what;
    ScreenMode mode;
    int x1, y1, x2, y2, start_word;
    int error;
  };
  // The three blocks off the screen would fit into 50 words, so only their position can cause the
  // error. The last one is on the screen, but its 100 bytes and header need 52 words and only 49
  // remain from word 1. Start word 50 is the first index outside the store.
  for (const Case& c : {
           Case{"off the right", ScreenMode::Graphics640x480, 630, 0, 640, 5, 0, 5},
           Case{"off the top", ScreenMode::Graphics640x480, 0, -1, 5, 5, 0, 5},
           Case{"off the bottom", ScreenMode::Graphics320x200, 0, 190, 5, 200, 0, 5},
           Case{"start beyond the store", ScreenMode::Graphics640x480, 0, 0, 5, 5, 50, 9},
           Case{"negative start", ScreenMode::Graphics320x200, 0, 0, 5, 5, -3, 9},
           Case{"not in the rest of the store", ScreenMode::Graphics320x200, 0, 0, 9, 9, 1, 5},
       }) {
    Screen screen = GraphicsScreen(c.mode);
    FillPattern(screen);
    std::vector<std::int16_t> store(50, 99);
    EXPECT_EQ(
        ErrorNumberOf([&] { screen.CaptureBlock(c.x1, c.y1, c.x2, c.y2, store, c.start_word); }),
        c.error)
        << c.what;
    EXPECT_EQ(store, std::vector<std::int16_t>(50, 99)) << c.what;
  }
}

TEST(BlockTest, BlocksCapturedOnOneScreenAreReadByTheWidthField) {
  // The same 16 x 2 block read on the other screen: 16 pixels at 1 bit per plane are 16 / 8 = 2
  // pixels on the 256-colour screen, whose rows are then 2 bytes.
  Screen screen = GraphicsScreen(ScreenMode::Graphics640x480);
  // One white pixel sets the top bit of the first byte in each plane, so row 0 is stored as 0x80,
  // 0x00 four times and row 1 as zeros. The other screen takes the first two of these pairs as its
  // two rows.
  screen.PlotPixel(0, 0, 15);
  std::vector<std::int16_t> store(50, 0);
  screen.CaptureBlock(0, 0, 15, 1, store, 0);
  EXPECT_EQ(store[0], 16);
  Screen other = GraphicsScreen(ScreenMode::Graphics320x200);
  // A background of 5 differs from both values in the block, so pixels the block does not reach
  // can be told from those it sets to 0.
  other.DrawLine(0, 0, 10, 10, 5, LineShape::FilledBox);
  other.DrawBlock(0, 0, store, 0, BlockAction::BlockReplace);
  EXPECT_EQ(other.ReadPixel(0, 0), 0x80);  // plane 0 of row 0
  EXPECT_EQ(other.ReadPixel(1, 0), 0);
  EXPECT_EQ(other.ReadPixel(0, 1), 0x80);  // plane 1 of row 0
  EXPECT_EQ(other.ReadPixel(2, 0), 5);     // only two pixels wide
  EXPECT_EQ(other.ReadPixel(0, 2), 5);     // and two rows high
}

}  // namespace
}  // namespace dotveil
