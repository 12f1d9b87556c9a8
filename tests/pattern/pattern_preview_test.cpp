// The pattern choice of the menu: the kinds cycle, and the preview box shows the current kind's
// picture from its pattern file, cleared first every time.
#include "pattern/pattern_preview.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/temp_folder.h"
#include "support/test_host.h"

namespace dotveil {
namespace {

constexpr int kBoxWidth = kPreviewRight - kPreviewLeft + 1;
constexpr int kBoxHeight = kPreviewBottom - kPreviewTop + 1;
constexpr int kBackground = 7;

// The picture each kind's test file shows: distinct per kind, never 0.
int PictureColour(int kind, int x, int y) { return 1 + (x + 3 * y + 5 * kind) % 13; }

class PatternPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int kind = 1; kind <= 3; ++kind) WritePatternFile(kind, kBoxWidth, kBoxHeight);
    device_.SetScreenMode(ScreenMode::Graphics640x480);
    PaintBackground();
  }

  void PaintBackground() { device_.DrawLine(0, 0, 639, 479, kBackground, LineShape::FilledBox); }

  // A pattern file as the program ships them: a memory image of one 16-colour block.
  void WritePatternFile(int kind, int width, int height, std::size_t extra_bytes = 0) {
    testing::TestHost host;
    Device maker(host, folder_.path());
    maker.SetScreenMode(ScreenMode::Graphics640x480);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) maker.PlotPixel(x, y, PictureColour(kind, x, y));
    const std::size_t bytes = 4 + static_cast<std::size_t>(height) * 4 * ((width + 7) / 8);
    std::vector<std::int16_t> block((bytes + extra_bytes + 1) / 2);
    maker.CaptureBlock(0, 0, width - 1, height - 1, block, 0);
    maker.SaveMemoryImage(PatternFileName(kind), AsBytes(std::span<std::int16_t>(block)), 0,
                          bytes + extra_bytes);
  }

  // What the preview box holds: the picture of `kind` (width x height at its top left), black
  // elsewhere.
  void ExpectBoxShows(int kind, int width = kBoxWidth, int height = kBoxHeight) {
    int wrong = 0;
    for (int y = 0; y < kBoxHeight; ++y)
      for (int x = 0; x < kBoxWidth; ++x) {
        const int expected = x < width && y < height ? PictureColour(kind, x, y) : 0;
        wrong += device_.ReadPixel(kPreviewLeft + x, kPreviewTop + y) != expected;
      }
    EXPECT_EQ(wrong, 0) << "kind " << kind;
  }

  int Pixel(int x, int y) { return device_.ReadPixel(x, y); }

  testing::TestHost host_;
  testing::TempFolder folder_;
  Device device_{host_, folder_.path()};
};

TEST_F(PatternPreviewTest, FileNamesByKind) {
  EXPECT_STREQ(PatternFileName(1), "dotpat.dat");
  EXPECT_STREQ(PatternFileName(2), "circpat.dat");
  EXPECT_STREQ(PatternFileName(3), "squrpat.dat");
  EXPECT_EQ(PatternFileName(0), nullptr);
  EXPECT_EQ(PatternFileName(4), nullptr);
}

TEST_F(PatternPreviewTest, ShowsThePictureInTheBoxAndOnlyDotsClearTheWiderArea) {
  for (int kind = 1; kind <= 3; ++kind) {
    PaintBackground();
    ShowPatternPreview(device_, kind);
    ExpectBoxShows(kind);
    const int wide = kind == 1 ? 0 : kBackground;
    EXPECT_EQ(Pixel(400, 178), wide) << kind;
    EXPECT_EQ(Pixel(499, 246), wide) << kind;
    EXPECT_EQ(Pixel(630, 200), wide) << kind;
    EXPECT_EQ(Pixel(621, 246), wide) << kind;
    // Just outside both areas.
    EXPECT_EQ(Pixel(399, 200), kBackground) << kind;
    EXPECT_EQ(Pixel(631, 200), kBackground) << kind;
    EXPECT_EQ(Pixel(450, 177), kBackground) << kind;
    EXPECT_EQ(Pixel(625, 170), kBackground) << kind;
    EXPECT_EQ(Pixel(450, 247), kBackground) << kind;
    EXPECT_EQ(Pixel(560, 247), kBackground) << kind;
  }
}

TEST_F(PatternPreviewTest, SmallerPictureLeavesTheRestOfTheBoxBlack) {
  ShowPatternPreview(device_, 2);
  ExpectBoxShows(2);
  WritePatternFile(2, 30, 20);
  ShowPatternPreview(device_, 2);
  ExpectBoxShows(2, 30, 20);
}

TEST_F(PatternPreviewTest, ChangePatternCyclesBackToDots) {
  std::int16_t kind = 1;
  const std::int16_t cycle[] = {2, 3, 1};
  for (const std::int16_t expected : cycle) {
    ChangePattern(device_, kind);
    EXPECT_EQ(kind, expected);
    ExpectBoxShows(expected);
  }
  EXPECT_EQ(Pixel(400, 200), 0) << "from squares to dots the wider area is cleared";

  kind = 9;  // not a kind: start again from dots
  ChangePattern(device_, kind);
  EXPECT_EQ(kind, 1);
}

TEST_F(PatternPreviewTest, MissingOrOverlongFileIsRefusedWithTheBoxCleared) {
  std::filesystem::remove(folder_ / "circpat.dat");
  WritePatternFile(3, kBoxWidth, kBoxHeight, 4);  // 5064 bytes: more than the buffer holds
  const std::pair<int, int> cases[] = {{2, error_number::kFileNotFound},
                                       {3, error_number::kBadFileMode}};
  for (const auto& [kind, error] : cases) {
    try {
      ShowPatternPreview(device_, kind);
      ADD_FAILURE() << "kind " << kind << " showed";
    } catch (const DeviceError& e) {
      EXPECT_EQ(e.number(), error) << "kind " << kind;
    }
    ExpectBoxShows(kind, 0, 0);
  }
}

TEST_F(PatternPreviewTest, FullSizeFileFillsTheBuffer) {
  // The largest file that fits: 5062 data bytes, two more than the block needs.
  WritePatternFile(1, kBoxWidth, kBoxHeight, 2);
  ShowPatternPreview(device_, 1);
  ExpectBoxShows(1);
}

}  // namespace
}  // namespace dotveil
