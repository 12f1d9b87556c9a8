// The names Print Screen gives its pictures: the next number above the highest DOTVnnnn.PNG in
// the folder whatever the case of the names, and a picture written whole under that name. Needs
// no X server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/screen.h"
#include "hosts/png_reader.h"
#include "hosts/sdl/screen_picture.h"
#include "support/temp_folder.h"

namespace dotveil::testing {
namespace {

// One folder and the name expected from it. The expected name is a plain string because each of
// these cases has one; the folder with no name left has its own test below.
struct NameCase {
  const char* name;
  std::vector<std::string> existing;
  std::string next;
};

class ScreenPictureNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ScreenPictureNameTest, NextNameNeverReplacesAFile) {
  TempFolder folder;
  // The files hold a single "x", not a picture, so the number has to come from the names alone.
  for (const std::string& file : GetParam().existing) folder.Write(file, "x");
  EXPECT_EQ(NextScreenPictureName(folder.path()), GetParam().next);
}

// The highest number decides, not the first gap: 5 and 2 give 6, although 1 is free. Only when
// 9999 is taken, and four digits can go no higher, does the search fall back to the lowest free
// number, so 9999 and 1 give 2.
INSTANTIATE_TEST_SUITE_P(
    Folders, ScreenPictureNameTest,
    ::testing::Values(
        NameCase{"Empty", {}, "DOTV0001.PNG"},
        NameCase{"AfterTheFirst", {"DOTV0001.PNG"}, "DOTV0002.PNG"},
        NameCase{"LowerCaseCounts", {"dotv0002.png"}, "DOTV0003.PNG"},
        NameCase{"MixedCaseCounts", {"Dotv0041.Png"}, "DOTV0042.PNG"},
        NameCase{"AboveTheHighest", {"DOTV0005.PNG", "DOTV0002.PNG"}, "DOTV0006.PNG"},
        NameCase{"OtherNamesDoNotCount",
                 {"DOTV0000.PNG", "DOTVABCD.PNG", "XDOTV0007.PNG", "DOTV0008.PN", "DOTV00009.PNG"},
                 "DOTV0001.PNG"},
        NameCase{"LowestFreeOnceTheLastIsTaken", {"DOTV9999.PNG", "DOTV0001.PNG"}, "DOTV0002.PNG"}),
    [](const ::testing::TestParamInfo<NameCase>& param_info) {
      return std::string(param_info.param.name);
    });

TEST(ScreenPictureNamesTest, NoNameWhenEveryNumberIsTaken) {
  TempFolder folder;
  // Every number is used up, so there is neither one above the highest nor a gap to fall back to.
  for (int number = 1; number <= kMaxScreenPictureNumber; ++number)
    folder.Write(ScreenPictureName(number), "");
  EXPECT_EQ(NextScreenPictureName(folder.path()), std::nullopt);
  Screen screen;
  // Asking for a name reports the full folder as an empty optional; saving reports it by throwing.
  EXPECT_THROW(SaveScreenPicture(screen.CurrentFrame(), folder.path()), std::runtime_error);
}

TEST(ScreenPictureNamesTest, SavesTheFrameUnderTheNextName) {
  TempFolder folder;
  // Number 7 is taken, so the picture must go to 8, and the bytes here are read back below to show
  // the old file was left alone.
  folder.Write("DOTV0007.PNG", "taken");
  Screen screen;
  screen.SetScreenMode(ScreenMode::Graphics320x200);
  screen.PlotPixel(3, 4, 200);
  EXPECT_EQ(SaveScreenPicture(screen.CurrentFrame(), folder.path()), "DOTV0008.PNG");
  EXPECT_EQ(folder.Read("DOTV0007.PNG"), (std::vector<std::uint8_t>{'t', 'a', 'k', 'e', 'n'}));
  std::string error;
  const std::optional<StoredPng> saved = ReadStoredPng(folder / "DOTV0008.PNG", error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(saved->width_px, 320);
  EXPECT_EQ(saved->height_px, 200);
  // Pixels are stored row by row, so (3, 4) is at 4 x 320 + 3 = 1283.
  EXPECT_EQ(saved->pixels[4 * 320 + 3], 200);
  EXPECT_EQ(saved->palette.size(), 256u);
}

}  // namespace
}  // namespace dotveil::testing
