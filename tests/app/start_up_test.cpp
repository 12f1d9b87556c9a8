// Start-up: the banner and title files, the first values, the start palette, the title screen,
// and F10 from the first moment the title waits.
#include "app/start_up.h"

#include <gtest/gtest.h>

#include "app/program_context.h"
#include "app/title_image.h"
#include "device/default_palettes.h"
#include "shell_test_support.h"

namespace dotveil::testing {
namespace {

const std::vector<std::string> kFileNotFoundRows = {"Error number  53  has occured", "",
                                                    "Write down the number and contact me.",
                                                    "File Not Found!!!!!"};

// Every row of the screen blank except row 1, which starts with the text.
void ExpectAloneAtRowOne(const Screen& screen, const std::string& text) {
  // The width comes from the mode in force, so the helper serves the 80-column text screen and the
  // 40-column graphics screen alike. The text must fit in one row, or the unsigned subtraction
  // below would wrap.
  const int columns = screen.geometry().text_columns;
  EXPECT_EQ(RowText(screen, 1), text + std::string(columns - text.size(), ' '));
  for (int row = 2; row <= screen.geometry().text_rows; ++row)
    EXPECT_EQ(RowText(screen, row), std::string(columns, ' ')) << "row " << row;
}

using StartUpTest = ShellTest;

// Only the banner is left out, so it is what raises error 53. The mode still being text shows that
// the banner is needed before the title screen is set up.
TEST_F(StartUpTest, MissingBannerEndsWithFileNotFoundBeforeTheTitle) {
  WriteTitle(folder);
  WritePatternFiles(folder);
  // False means the program ended by itself; true, as in the title test below, means it was still
  // waiting when the keys ran out.
  EXPECT_FALSE(RunUntilKeysRunOut());
  EXPECT_EQ(end.reason, ProgramEnd::Reason::Error);
  EXPECT_EQ(end.error_number, 53);
  EXPECT_EQ(end.error_rows, kFileNotFoundRows);
  EXPECT_EQ(screen().mode(), ScreenMode::Text80x25);  // no title was shown
  ExpectAloneAtRowOne(screen(), "File Not Found!!!!!");
}

TEST_F(StartUpTest, MissingTitleFileEndsOnTheTitleScreen) {
  WriteBanner(folder);
  WritePatternFiles(folder);
  EXPECT_FALSE(RunUntilKeysRunOut());
  EXPECT_EQ(end.reason, ProgramEnd::Reason::Error);
  EXPECT_EQ(end.error_number, 53);
  EXPECT_EQ(end.error_rows, kFileNotFoundRows);
  EXPECT_EQ(screen().mode(), ScreenMode::Graphics320x200);
  ExpectAloneAtRowOne(screen(), "File Not Found!!!!!");
}

TEST_F(StartUpTest, TitleFileShorterThanItsHeaderEndsWithError54) {
  WriteShellFiles(folder);
  std::vector<std::uint8_t> short_file = folder.Read("vis.dat");
  // One byte less than a complete file is enough: the length no longer agrees with the header,
  // which gives error 54 and not the 53 of a missing file.
  short_file.pop_back();
  folder.Write("vis.dat", short_file);
  EXPECT_FALSE(RunUntilKeysRunOut());
  EXPECT_EQ(end.error_number, 54);
  const std::vector<std::string> rows = {"Error number  54  has occured", "",
                                         "Write down the number and contact me."};
  EXPECT_EQ(end.error_rows, rows);
  // Unlike error 53, which leaves one line on the screen, all three report rows appear here, each
  // padded to the 40 columns of this mode.
  for (int row = 1; row <= 3; ++row)
    EXPECT_EQ(RowText(screen(), row), rows[row - 1] + std::string(40 - rows[row - 1].size(), ' '));
}

TEST_F(StartUpTest, TitleShowsItsPictureAndPaletteWhileItWaits) {
  WriteShellFiles(folder);
  EXPECT_TRUE(RunUntilKeysRunOut());  // the title waits for a key
  ASSERT_EQ(screen().mode(), ScreenMode::Graphics320x200);
  // The loops run one pixel past the picture on all four sides. That border must read 0, so a
  // picture that is shifted or too large fails as well as one with wrong colours.
  for (int y = kTitleTop - 1; y <= kTitleTop + kTitleTestHeight; ++y)
    for (int x = kTitleLeft - 1; x <= kTitleLeft + kTitleTestWidth; ++x) {
      const bool inside = x >= kTitleLeft && x < kTitleLeft + kTitleTestWidth && y >= kTitleTop &&
                          y < kTitleTop + kTitleTestHeight;
      EXPECT_EQ(screen().ReadPixel(x, y),
                inside ? TitleTestColour(x - kTitleLeft, y - kTitleTop) : 0)
          << x << "," << y;
    }
  // Attribute 1 black; 2 to 16 the blue ramp (14 and 15 alike); 17 to 31 yellow to red, the
  // green level falling by 4 a step.
  const Rgb6 blues[] = {{0, 0, 60},   {4, 8, 60},   {4, 12, 60},  {8, 16, 60},  {12, 20, 60},
                        {16, 24, 60}, {16, 28, 60}, {20, 32, 60}, {24, 36, 60}, {24, 40, 60},
                        {28, 44, 60}, {32, 44, 60}, {36, 48, 60}, {36, 48, 60}, {40, 52, 60}};
  EXPECT_EQ(screen().palette_entry(1), (Rgb6{0, 0, 0}));
  for (int a = 2; a <= 16; ++a) EXPECT_EQ(screen().palette_entry(a), blues[a - 2]) << a;
  // Attribute 17 gives green 56, and 31 gives 56 - 4 x 14 = 0. The cast is needed because braces
  // refuse to narrow an int.
  for (int a = 17; a <= 31; ++a)
    EXPECT_EQ(screen().palette_entry(a),
              (Rgb6{60, static_cast<std::uint8_t>(56 - 4 * (a - 17)), 0}))
        << a;
  EXPECT_EQ(screen().palette_entry(0), kDefaultPalette256[0]);
  for (int a = 32; a < 256; ++a) EXPECT_EQ(screen().palette_entry(a), kDefaultPalette256[a]) << a;
}

TEST_F(StartUpTest, F10WhileTheTitleWaitsQuitsToTheClearedTextScreen) {
  WriteShellFiles(folder);
  Queue({F10()});
  EXPECT_FALSE(RunUntilKeysRunOut());
  EXPECT_EQ(end.reason, ProgramEnd::Reason::Quit);
  EXPECT_TRUE(end.error_rows.empty());
  EXPECT_TRUE(ClearedLightGrey(screen()));
}

TEST_F(StartUpTest, AnyKeyEndsTheTitle) {
  for (const Key& key : {CharKey('a'), Enter(), Up(), CharKey(key_char::kEscape)}) {
    // Each key gets its own folder, host and device in place of the fixture's, so no run starts
    // from what an earlier key left behind.
    TempFolder own_folder;
    WriteShellFiles(own_folder);
    WatchingHost own_host;
    Device own_device(own_host, own_folder.path());
    own_host.QueueKey(key);
    // The title uses up the only key, so the program next asks for one that is not there and
    // OutOfKeys ends the run. The mode then shows that it got past the title.
    EXPECT_THROW(RunProgram(own_device), OutOfKeys);
    EXPECT_EQ(own_device.screen().mode(), ScreenMode::Graphics640x480);
    EXPECT_EQ(Highlighted(own_device.screen()), 0);
  }
}

TEST_F(StartUpTest, PreparesTheFirstValuesAndTheStartPalette) {
  WriteShellFiles(folder);
  // The Enter is for the title. Calling PrepareProgram directly leaves the context open to
  // inspection afterwards.
  Queue({Enter()});
  ProgramContext context(device);
  PrepareProgram(context);
  EXPECT_EQ(context.state.data_set.file_name, "Not Loaded");
  EXPECT_EQ(context.state.pattern_kind, 1);
  EXPECT_EQ(context.state.render_mode, 0);
  EXPECT_EQ(context.state.end_of_file, 0);
  EXPECT_EQ(context.banner[0], kBannerTestWidth);
  EXPECT_EQ(context.banner[1], kBannerTestHeight);
  ASSERT_EQ(screen().mode(), ScreenMode::Graphics640x480);
  // Eight yellows fall from 63 to 63 - 4 x 7 = 35; the five blues after them climb from 36 to 36 +
  // 4 x 4 = 52.
  for (int a = 1; a <= 8; ++a) {
    const auto c = static_cast<std::uint8_t>(63 - 4 * (a - 1));
    EXPECT_EQ(screen().palette_entry(a), (Rgb6{c, c, 0})) << a;
  }
  for (int a = 9; a <= 13; ++a)
    EXPECT_EQ(screen().palette_entry(a), (Rgb6{0, 0, static_cast<std::uint8_t>(36 + 4 * (a - 9))}))
        << a;
  EXPECT_EQ(screen().palette_entry(5), (Rgb6{47, 47, 0}));
  EXPECT_EQ(screen().palette_entry(13), (Rgb6{0, 0, 52}));
  for (int a : {0, 14, 15}) EXPECT_EQ(screen().palette_entry(a), kDefaultPalette16[a]) << a;
  EXPECT_EQ(kDefaultPalette16[14], (Rgb6{63, 63, 21}));  // yellow
  EXPECT_EQ(kDefaultPalette16[15], (Rgb6{63, 63, 63}));  // white
  for (int y = 0; y < 480; y += 7)
    for (int x = 0; x < 640; x += 7) ASSERT_EQ(screen().ReadPixel(x, y), 0);  // black
}

TEST_F(StartUpTest, EndOfFileOnlySetsTheFlag) {
  WriteShellFiles(folder);
  folder.Write("empty.txt", std::string());
  Queue({Enter()});
  ProgramContext context(device);
  PrepareProgram(context);
  device.OpenFile(1, "empty.txt", FileMode::ForInput);
  EXPECT_EQ(device.ReadField(1), std::nullopt);
  device.CloseFile(1);
  // The test reads through the device but finds the flag in the context, so the two must be linked
  // before the read.
  EXPECT_EQ(context.state.end_of_file, 1);
  EXPECT_EQ(screen().mode(), ScreenMode::Graphics640x480);
  EXPECT_EQ(RowText(screen(), 1), std::string(80, ' '));  // nothing reported
}

}  // namespace
}  // namespace dotveil::testing
