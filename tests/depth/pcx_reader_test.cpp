// Decoding PCX depth pictures onto the 320 x 200 screen, rule by rule, from small files.
#include "depth/pcx_reader.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "../tools/samplegen/pcx_encoder.h"
#include "depth_fixture.h"

namespace dotveil {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

using Picture = std::vector<int>;  // kWidth x kHeight attributes, row after row

Picture Black() { return Picture(static_cast<std::size_t>(kWidth) * kHeight, 0); }

void Set(Picture& picture, int x, int y, int attribute) {
  picture[static_cast<std::size_t>(y) * kWidth + x] = attribute;
}

class PcxReaderTest : public DepthTest {
 protected:
  Picture Shown(const std::vector<std::uint8_t>& file) {
    WriteFile("PICTURE.PCX", file);
    ShowPcxPicture(device_, "PICTURE.PCX");
    return ScreenPicture();
  }
  Picture ScreenPicture() const {
    Picture picture = Black();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Set(picture, x, y, Pixel(x, y));
    return picture;
  }
};

// Where the first difference lies, for a readable failure.
std::string FirstDifference(const Picture& shown, const Picture& expected) {
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (shown[i] != expected[i])
      return "pixel (" + std::to_string(i % kWidth) + ", " + std::to_string(i / kWidth) + ") is " +
             std::to_string(shown[i]) + ", expected " + std::to_string(expected[i]);
  return "";
}

TEST_F(PcxReaderTest, DecodingRules) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> pixel_bytes;
    std::vector<std::array<int, 4>> expected;  // x from, x to (inclusive), y, attribute
  };
  // Row 0 filled by five runs of 60 pixels of value 1: the next run starts at column 300.
  std::vector<std::uint8_t> run_from_300;
  for (int k = 0; k < 5; ++k) run_from_300.insert(run_from_300.end(), {0xFC, 1});
  run_from_300.insert(run_from_300.end(), {0xFF, 2, 3});

  const std::vector<Case> cases = {
      {"run of one", {193, 7}, {{0, 0, 0, 7}}},
      {"run value limited to 15", {200, 20}, {{0, 7, 0, 15}}},
      {"run of a value 192 or more shows 15", {0xC3, 255}, {{0, 2, 0, 15}}},
      {"count 0 draws nothing and takes both bytes", {192, 9, 5}, {{0, 0, 0, 5}}},
      {"single byte without limit", {100, 191}, {{0, 0, 0, 100}, {1, 1, 0, 191}}},
      {"run cut at the row end, next row starts with the next byte",
       run_from_300,
       {{0, 299, 0, 1}, {300, 319, 0, 2}, {0, 0, 1, 3}}},
      {"header only", {}, {}},
      {"file ends inside the picture", {0xC5, 9}, {{0, 4, 0, 9}}},
      {"file ends between a run's count and its value", {4, 0xC5}, {{0, 0, 0, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture expected = Black();
    for (const auto& [from, to, y, attribute] : c.expected)
      for (int x = from; x <= to; ++x) Set(expected, x, y, attribute);
    const Picture shown = Shown(PcxFile(c.pixel_bytes));
    EXPECT_EQ(FirstDifference(shown, expected), "");
  }
}

TEST_F(PcxReaderTest, AllZeroPictureAndMissingFileStayBlack) {
  EXPECT_EQ(FirstDifference(Shown(PcxFile(std::vector<std::uint8_t>(64000, 0))), Black()), "");
  ShowPcxPicture(device_, "NEW.PCX");  // created empty by the byte access
  EXPECT_EQ(FirstDifference(ScreenPicture(), Black()), "");
  EXPECT_TRUE(folder_.Exists("NEW.PCX"));
}

TEST_F(PcxReaderTest, HeaderIsNotLookedAt) {
  std::vector<std::uint8_t> file = PcxFile({193, 6});
  for (std::size_t i = 0; i < 128; ++i) file[i] = static_cast<std::uint8_t>(0xC1 + i % 7);
  Picture expected = Black();
  Set(expected, 0, 0, 6);
  EXPECT_EQ(FirstDifference(Shown(file), expected), "");
}

TEST_F(PcxReaderTest, ManyEmptyRunsAreAllConsumed) {
  // Two megabytes of zero-count runs leave x at 0; the pixel after them is the first one drawn.
  std::vector<std::uint8_t> pixel_bytes;
  pixel_bytes.reserve(2 * 1024 * 1024 + 2);
  while (pixel_bytes.size() < 2 * 1024 * 1024) pixel_bytes.insert(pixel_bytes.end(), {192, 0});
  pixel_bytes.insert(pixel_bytes.end(), {193, 9});
  Picture expected = Black();
  Set(expected, 0, 0, 9);
  EXPECT_EQ(FirstDifference(Shown(PcxFile(pixel_bytes)), expected), "");
}

TEST_F(PcxReaderTest, SetsTheDepthRampOnTheWideColourScreen) {
  Shown(PcxFile({}));
  ASSERT_EQ(device_.screen().mode(), ScreenMode::Graphics320x200);
  for (int k = 0; k < 16; ++k) {
    const auto level = static_cast<std::uint8_t>(4 * k);
    EXPECT_EQ(device_.screen().palette_entry(k), (Rgb6{level, level, 0})) << k;
  }
  // Attributes above the ramp keep the screen's own colours: 16 is the grey ramp's black.
  EXPECT_EQ(device_.screen().palette_entry(16), (Rgb6{0, 0, 0}));
  EXPECT_NE(device_.screen().palette_entry(31), (Rgb6{0, 0, 0}));
}

TEST_F(PcxReaderTest, PicturesFromThePcxWriterComeBackExactly) {
  // Every level, in runs of 1 to 320 pixels, so short and long runs and run splits all occur.
  samplegen::DepthPicture picture;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      picture.at(x, y) = static_cast<std::uint8_t>((x / (1 + y) + y) % 16);
  Picture expected = Black();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) Set(expected, x, y, picture.at(x, y));
  EXPECT_EQ(FirstDifference(Shown(samplegen::EncodePcx(picture)), expected), "");
}

TEST_F(PcxReaderTest, SamplePicturesHoldDepthLevels) {
  const std::filesystem::path samples = testing::ProgramDataDir() / "samples";
  for (const char* name : {"SPHERE.PCX", "PYRAMID.PCX", "RING.PCX", "LETTERS.PCX"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(std::filesystem::exists(samples / name));
    std::filesystem::copy_file(samples / name, folder_ / name);
    ShowPcxPicture(device_, name);
    int deepest = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        ASSERT_LE(Pixel(x, y), 15);
        deepest = std::max(deepest, Pixel(x, y));
      }
    EXPECT_EQ(Pixel(0, 0), 0);  // the flat background around the shape
    EXPECT_GE(deepest, 10);
  }
}

}  // namespace
}  // namespace dotveil
