// The PCX writer of depth pictures: a file laid out as the import reads it, whose pixels decode
// to the picture's levels, each kept within 0..15, with the depth ramp as its palette.
#include "pictures/depth_pcx.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "depth/pcx_reader.h"
#include "pictures/pcx_layout.h"

namespace dotveil {
namespace {

struct LevelCase {
  int level;
  int written;
};

constexpr LevelCase kLevels[] = {{0, 0},   {7, 7},    {15, 15},  {-1, 0},   {-300, 0},
                                 {16, 15}, {192, 15}, {255, 15}, {1000, 15}};

// Each row holds runs of the cases' levels of growing lengths, the longest past a run's
// 63 pixels, so that single pixels, runs and split runs all occur.
DepthPicture CasePicture() {
  DepthPicture picture;
  constexpr int kCases = static_cast<int>(std::size(kLevels));
  for (int y = 0; y < kPictureRows; ++y)
    for (int x = 0; x < kPlaneColumns; ++x)
      picture.at(x, y) = static_cast<std::int16_t>(kLevels[(x / (1 + y % 80) + y) % kCases].level);
  return picture;
}

int WrittenLevel(int level) {
  for (const LevelCase& entry : kLevels)
    if (entry.level == level) return entry.written;
  return -1;
}

TEST(DepthPcxTest, PixelsDecodeToTheLevelsKeptWithinTheRange) {
  const DepthPicture picture = CasePicture();
  const std::vector<std::uint8_t> file = EncodeDepthPcx(picture);
  std::size_t at = kPcxHeaderBytes;
  int wrong = 0;
  DecodePcxPixels([&] { return at < file.size() ? file[at++] : 0; },
                  [&](int y, int x, int count, int drawn, int value, bool) {
                    EXPECT_EQ(count, drawn) << "a run past the row's end at row " << y;
                    for (int i = 0; i < drawn; ++i)
                      wrong += value != WrittenLevel(picture.at(x + i, y));
                  });
  EXPECT_EQ(wrong, 0);
  // The pixels end where the palette starts: its marker, then 256 entries.
  EXPECT_EQ(file.size() - at, 1u + 256u * 3u);
  EXPECT_EQ(file[at], 12);
}

TEST(DepthPcxTest, IsLaidOutAsTheImportReadsIt) {
  const std::vector<std::uint8_t> file = EncodeDepthPcx(CasePicture());
  const std::optional<PcxLayout> layout = ReadPcxLayout(file);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->width_px, kPlaneColumns);
  EXPECT_EQ(layout->height_px, kPictureRows);
  EXPECT_TRUE(layout->AsTheImportReadsIt());
}

TEST(DepthPcxTest, ThePaletteIsTheImportsDepthRamp) {
  const std::vector<std::uint8_t> file = EncodeDepthPcx(DepthPicture{});
  const std::size_t palette = file.size() - 256 * 3;
  for (int k = 0; k < 256; ++k) {
    SCOPED_TRACE(k);
    // Level k shows as red and green 4k of 63, no blue.
    const int wide = k < 16 ? (4 * k * 255 + 31) / 63 : 0;
    EXPECT_EQ(file[palette + 3 * k], wide);
    EXPECT_EQ(file[palette + 3 * k + 1], wide);
    EXPECT_EQ(file[palette + 3 * k + 2], 0);
  }
}

}  // namespace
}  // namespace dotveil
