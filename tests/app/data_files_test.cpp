// The data files made at build time: each in its memory-image and block-image layout, within the
// room the program gives it, in the colours its screen expects; and the program runs on them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "app/banner.h"
#include "app/screens.h"
#include "app/title_image.h"
#include "shell_test_support.h"

namespace dotveil::testing {
namespace {

// Checks the built data files byte by byte, then starts the program on them. ReadDataFile loads a
// file whole, DataLength checks its 7-byte header, and Word and Colours16 take sizes and pixels
// from the data behind it. A file that cannot be opened is reported and comes back empty;
// DataLength then returns 0, and the tests' length assertions stop them before they index into it.
// Sizes are therefore asserted before pixels are read.
std::vector<std::uint8_t> ReadDataFile(const char* name) {
  std::ifstream in(ProgramDataDir() / name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The low byte comes first: 0x34, 0x12 gives 0x1234. Nothing is checked here, so at + 1 must lie
// within the bytes.
int Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | (bytes[at + 1] << 8);
}

// The header of a memory-image file; returns its data length after checking the file's size.
std::size_t DataLength(const std::vector<std::uint8_t>& file) {
  EXPECT_GE(file.size(), 7u);
  // ASSERT macros cannot be used in a function that returns a value, so a short file is stopped by
  // hand before bytes 5 and 6 are read.
  if (file.size() < 7) return 0;
  EXPECT_EQ(file[0], 0xFD);
  const auto length = static_cast<std::size_t>(Word(file, 5));
  EXPECT_EQ(file.size(), 7 + length);
  return length;
}

// The colours of a 16-colour block image, pixel by pixel, from its planes.
std::vector<int> Colours16(const std::vector<std::uint8_t>& file, int width, int height) {
  const int row_bytes = (width + 7) / 8;
  std::vector<int> colours;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int colour = 0;
      for (int plane = 0; plane < 4; ++plane) {
        // Skips the 7-byte header and two size words. Each row stores its four planes one after
        // another: with width 16, pixel x = 9, y = 1 in plane 2 lies at 11 + (4 + 2) * 2 + 1 = 24.
        const std::size_t at =
            7 + 4 + static_cast<std::size_t>((y * 4 + plane) * row_bytes + x / 8);
        // The leftmost pixel is the highest bit, so x = 9 tests 0x40; a set bit in plane 2 adds 4
        // to the colour.
        if (file[at] & (0x80 >> (x % 8))) colour |= 1 << plane;
      }
      colours.push_back(colour);
    }
  return colours;
}

TEST(DataFiles, BannerFitsTheMenuPanel) {
  const std::vector<std::uint8_t> file = ReadDataFile(kBannerFileName);
  const std::size_t length = DataLength(file);
  ASSERT_GE(length, 4u);
  const int width = Word(file, 7), height = Word(file, 9);
  EXPECT_GT(width, 0);
  EXPECT_GT(height, 0);
  EXPECT_LE(width, kBannerMaxWidthPx);
  EXPECT_LE(height, kBannerMaxHeightPx);
  EXPECT_LE(length, 2u * kBannerImageWords);
  // Must be exact and fatal, because Colours16 trusts width and height when it indexes the file.
  // Rows are padded to whole bytes: a width of 13 takes 2 bytes a plane.
  ASSERT_EQ(length, static_cast<std::size_t>(4 + height * 4 * ((width + 7) / 8)));
  const std::vector<int> colours = Colours16(file, width, height);
  const std::set<int> used(colours.begin(), colours.end());
  EXPECT_GE(used.size(), 8u);  // a picture, not a blank
}

TEST(DataFiles, TitleFitsItsStoreAndTheScreen) {
  const std::vector<std::uint8_t> file = ReadDataFile(kTitleFileName);
  const std::size_t length = DataLength(file);
  ASSERT_GE(length, 14u);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(file[7 + i], 0) << i;  // words 0 to 4
  const int width_field = Word(file, 17), height = Word(file, 19);
  // This layout stores the width times 8, so 100 pixels are written as 800; the height is stored
  // plainly.
  ASSERT_EQ(width_field % 8, 0);
  const int width = width_field / 8;
  EXPECT_GT(width, 0);
  EXPECT_LE(width, kTitleMaxWidthPx);
  EXPECT_LE(height, kTitleMaxHeightPx);
  EXPECT_LE(length, 2u * kTitleImageWords);
  ASSERT_EQ(length, static_cast<std::size_t>(14 + width * height));
  bool blue = false, fire = false;
  // Pixels start at 7 header bytes plus 14 bytes of leading words, one byte each. A single pixel
  // in each colour range is enough to set its flag.
  for (std::size_t i = 21; i < file.size(); ++i) {
    EXPECT_LE(file[i], 31) << i;
    blue |= file[i] >= kTitleBlueFirst && file[i] <= kTitleBlueLast;
    fire |= file[i] >= kTitleFireFirst && file[i] <= kTitleFireLast;
  }
  EXPECT_TRUE(blue);
  EXPECT_TRUE(fire);
}

TEST(DataFiles, PatternPreviewsFillTheBox) {
  // Both edges belong to the box, hence the + 1.
  const int width = kPreviewRight - kPreviewLeft + 1, height = kPreviewBottom - kPreviewTop + 1;
  for (int kind = 1; kind <= 3; ++kind) {
    SCOPED_TRACE(PatternFileName(kind));
    const std::vector<std::uint8_t> file = ReadDataFile(PatternFileName(kind));
    // 4 bytes of size words and 5056 of pixels, which is 1264 bytes for each of the four planes.
    ASSERT_EQ(DataLength(file), 5060u);
    EXPECT_EQ(Word(file, 7), width);
    EXPECT_EQ(Word(file, 9), height);
    const std::vector<int> colours = Colours16(file, width, height);
    int black = 0;
    for (int colour : colours) {
      EXPECT_LE(colour, 13);
      black += colour == 0;
    }
    if (kind == 1)
      EXPECT_EQ(black, 0);  // dots cover every pixel
    else
      EXPECT_GT(black, 0);  // circles and squares leave gaps
  }
}

TEST(DataFiles, TheProgramRunsOnThemThroughEveryPreview) {
  TempFolder folder;
  folder.CopyProgramDataFiles();
  WatchingHost host;
  Device device(host, folder.path());
  for (const Key& key : {Enter(), Down(), Down(), Enter(), Enter(), Enter()}) host.QueueKey(key);
  // The program is not asked to quit: the run ends when the queued keys are used up, and the
  // exception leaves the screen as it stood for the checks below.
  EXPECT_THROW(RunProgram(device), OutOfKeys);
  EXPECT_EQ(Highlighted(device.screen()), 3);
  EXPECT_EQ(RowText(device.screen(), 3).substr(14, 10), "Main  Menu");
}

}  // namespace
}  // namespace dotveil::testing
