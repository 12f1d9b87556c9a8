// The picture writer: header, palette widening for every level, exact colour numbers, and
// failures that leave no file behind.
#include "pictures/frame_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/png_reader.h"
#include "support/temp_folder.h"

namespace dotveil {
namespace {

using testing::ReadStoredPng;
using testing::StoredPng;
using testing::TempFolder;

// round(level x 255 / 63), computed apart from the program's own table.
std::uint8_t Widened(int level) {
  // Rounds to the nearest value, where a plain cast would cut the fraction off: level 32 gives
  // 129.52 and so 130, level 1 gives 4.05 and so 4.
  return static_cast<std::uint8_t>(std::lround(level * 255.0 / 63.0));
}

// The size is held apart from the pixels, so a test can also build a picture whose parts do not
// agree.
struct TestPicture {
  int width_px = 0;
  int height_px = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<Rgb6> palette;
  Frame frame() const { return {width_px, height_px, pixels, palette}; }
};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. An unreadable file
// gives an empty StoredPng, so the caller's checks fail instead of reading a missing value.
StoredPng ReadBack(const std::filesystem::path& path) {
  std::string error;
  std::optional<StoredPng> image = ReadStoredPng(path, error);
  EXPECT_TRUE(image) << error;
  return image.value_or(StoredPng{});
}

TEST(FramePngTest, EveryLevelIsWidenedByTheFormulaInEachChannel) {
  // 256 entries, each channel running through all 64 levels from a different start, so that a
  // swapped channel or a wrong level shows.
  TestPicture picture{16, 16, std::vector<std::uint8_t>(256), std::vector<Rgb6>(256)};
  // Entry 0 holds levels 0, 21 and 42, and entry 63 holds 63, 20 and 41. The pixels count down
  // from 255 to 0, so every colour number occurs once and in another order than the palette.
  for (int i = 0; i < 256; ++i) {
    picture.pixels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(255 - i);
    picture.palette[static_cast<std::size_t>(i)] =
        Rgb6{static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>((i + 21) % 64),
             static_cast<std::uint8_t>((i + 42) % 64)};
  }
  TempFolder folder;
  WriteFramePng(picture.frame(), folder / "levels.png");
  const StoredPng image = ReadBack(folder / "levels.png");
  // Stops the test on a wrong count, as the loop below indexes all 256 entries.
  ASSERT_EQ(image.palette.size(), 256u);
  for (int i = 0; i < 256; ++i) {
    const testing::PngColour expected{Widened(i % 64), Widened((i + 21) % 64),
                                      Widened((i + 42) % 64)};
    EXPECT_EQ(image.palette[static_cast<std::size_t>(i)], expected) << "entry " << i;
  }
  EXPECT_EQ(image.pixels, picture.pixels);
}

TEST(FramePngTest, WidenLevelMatchesTheFormulaForAllLevels) {
  // Covers both ends, 0 and kMaxPaletteLevel, and checks the function directly, without a file
  // between.
  for (int level = 0; level <= kMaxPaletteLevel; ++level)
    EXPECT_EQ(WidenLevel(level), Widened(level)) << "level " << level;
}

TEST(FramePngTest, SixteenColourPictureIsEightBitIndexedWithSixteenEntries) {
  TestPicture picture{640, 480, std::vector<std::uint8_t>(640 * 480), std::vector<Rgb6>(16)};
  // The term i / 640 shifts each row by one. Without it all rows would be alike, since 640 * 7 is
  // a multiple of 16, and swapped rows would not show.
  for (std::size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 640) % 16);
  for (int i = 0; i < 16; ++i)
    picture.palette[static_cast<std::size_t>(i)] = Rgb6{static_cast<std::uint8_t>(i * 4), 0, 63};
  TempFolder folder;
  WriteFramePng(picture.frame(), folder / "screen.png");
  const StoredPng image = ReadBack(folder / "screen.png");
  EXPECT_EQ(image.width_px, 640);
  EXPECT_EQ(image.height_px, 480);
  EXPECT_EQ(image.bit_depth, 8);
  EXPECT_EQ(image.colour_type, PNG_COLOR_TYPE_PALETTE);
  ASSERT_EQ(image.palette.size(), 16u);
  // The last entry has red level 15 * 4 = 60, which widens to 243, while blue is at the top level
  // 63 and becomes 255.
  EXPECT_EQ(image.palette[15], (testing::PngColour{Widened(60), 0, 255}));
  EXPECT_EQ(image.pixels, picture.pixels);
}

// The chunk types of a PNG file in their order, from its bytes.
std::vector<std::string> ChunkTypes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  constexpr std::size_t kSignature = 8, kLengthAndType = 8, kCrc = 4;
  std::vector<std::string> types;
  // Steps from chunk to chunk by the stored lengths, without checking the CRCs. The 13 data bytes
  // of IHDR at offset 8 put the next chunk at 8 + 8 + 13 + 4 = 33.
  for (std::size_t at = kSignature; at + kLengthAndType <= bytes.size();) {
    std::uint32_t length = 0;
    // The length is stored with its highest byte first. The cast to an unsigned byte matters where
    // char is signed, as a negative value would set all the upper bits.
    for (std::size_t i = 0; i < 4; ++i)
      length = length << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    types.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + kLengthAndType));
    at += kLengthAndType + length + kCrc;
  }
  return types;
}

TEST(FramePngTest, PictureTooLargeForOneDataChunkIsStoredWhole) {
  // Random colour numbers of 256 entries hardly compress: 2.4 MB of rows take several chunks.
  TestPicture picture{2000, 1200, std::vector<std::uint8_t>(2000 * 1200), std::vector<Rgb6>(256)};
  // The fixed seed gives the same pixels on each run, so the number of chunks does not change by
  // chance.
  std::mt19937 random(7);
  for (std::uint8_t& pixel : picture.pixels) pixel = static_cast<std::uint8_t>(random());
  TempFolder folder;
  WriteFramePng(picture.frame(), folder / "large.png");
  const std::vector<std::string> types = ChunkTypes(folder / "large.png");
  // Five is the least for this picture: IHDR, PLTE, two IDAT and IEND.
  ASSERT_GE(types.size(), 5u);
  EXPECT_EQ(types.front(), "IHDR");
  EXPECT_EQ(types.back(), "IEND");
  EXPECT_GT(std::count(types.begin(), types.end(), "IDAT"), 1);
  EXPECT_EQ(ReadBack(folder / "large.png").pixels, picture.pixels);
}

TEST(FramePngTest, ReplacesAnExistingFileWholeAndLeavesNoTemporaryFile) {
  TempFolder folder;
  // The old file is far longer than the PNG of two pixels that replaces it.
  folder.Write("shot.png", std::string(100000, 'x'));
  TestPicture picture{2, 1, {1, 0}, {Rgb6{}, Rgb6{63, 63, 63}}};
  WriteFramePng(picture.frame(), folder / "shot.png");
  const StoredPng image = ReadBack(folder / "shot.png");
  EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{1, 0}));
  EXPECT_FALSE(folder.Exists("shot.png.tmp"));
}

TEST(FramePngTest, FailuresThrowAndLeaveNoFile) {
  TempFolder folder;
  const TestPicture good{2, 1, {1, 0}, {Rgb6{}, Rgb6{63, 63, 63}}};
  // The picture itself is valid here; the write fails because the folder is not there.
  EXPECT_THROW(WriteFramePng(good.frame(), folder / "missing" / "a.png"), std::runtime_error);

  // Colour number 2 is one past the end of a palette with two entries, numbered 0 and 1.
  const TestPicture beyond_palette{2, 1, {2, 0}, {Rgb6{}, Rgb6{}}};
  EXPECT_THROW(WriteFramePng(beyond_palette.frame(), folder / "b.png"), std::runtime_error);
  // A picture of 2 by 2 needs four pixels and has three. All its colour numbers are within the
  // palette, so the count alone must cause the refusal.
  const TestPicture short_pixels{2, 2, {0, 0, 0}, {Rgb6{}}};
  EXPECT_THROW(WriteFramePng(short_pixels.frame(), folder / "c.png"), std::runtime_error);
  EXPECT_FALSE(folder.Exists("b.png"));
  EXPECT_FALSE(folder.Exists("c.png"));
  EXPECT_FALSE(folder.Exists("b.png.tmp"));
}

}  // namespace
}  // namespace dotveil
