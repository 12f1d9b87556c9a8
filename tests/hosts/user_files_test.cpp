// The files a user adds to the web page's folder: which names are taken, and the file written
// whole under its name, replacing one of that name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/web/user_files.h"
#include "support/temp_folder.h"

namespace dotveil {
namespace {

struct NameCase {
  const char* name;
  bool addable;
};

class AddableNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(AddableNameTest, TakesDepthPicturesPalettesAndDataSetsOnly) {
  EXPECT_EQ(IsAddableFileName(GetParam().name), GetParam().addable) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, AddableNameTest,
    ::testing::Values(NameCase{"FACE.PCX", true}, NameCase{"face.pcx", true},
                      NameCase{"warm.PAL", true}, NameCase{"SPHERE.RDS", true},
                      NameCase{"SPHERE.d1", true}, NameCase{"SPHERE.D2", true},
                      NameCase{"long name with blanks.pcx", true},
                      NameCase{"dotveil.dat", false}, NameCase{"temp.tmp", false},
                      NameCase{"FACE.PCX.exe", false}, NameCase{"PCX", false},
                      NameCase{"../FACE.PCX", false}, NameCase{"sub/FACE.PCX", false},
                      NameCase{"C:FACE.PCX", false}, NameCase{"a\\b.pcx", false},
                      NameCase{"", false}));

TEST(AddUserFileTest, WritesTheBytesAndReplacesAFileOfThatName) {
  const testing::TempFolder folder;
  const std::vector<std::uint8_t> first = {10, 0, 255, 7};
  const std::vector<std::uint8_t> second = {1, 2};
  EXPECT_EQ(AddUserFile(folder.path(), "FACE.PCX", first), "");
  EXPECT_EQ(folder.Read("FACE.PCX"), first);
  EXPECT_EQ(AddUserFile(folder.path(), "FACE.PCX", second), "");
  EXPECT_EQ(folder.Read("FACE.PCX"), second);
  EXPECT_FALSE(folder.Exists("FACE.PCX.tmp"));
}

TEST(AddUserFileTest, RefusesOtherNamesWithTheReasonAndWritesNothing) {
  const testing::TempFolder folder;
  const std::vector<std::uint8_t> bytes = {1};
  const std::string refusal = AddUserFile(folder.path(), "dotveil.dat", bytes);
  EXPECT_NE(refusal.find("dotveil.dat was not added"), std::string::npos) << refusal;
  EXPECT_FALSE(folder.Exists("dotveil.dat"));
  EXPECT_NE(AddUserFile(folder.path(), "../FACE.PCX", bytes), "");
  EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "FACE.PCX"));
}

TEST(AddUserFileTest, AFolderThatCannotBeWrittenGivesTheReason) {
  const testing::TempFolder folder;
  const std::string refusal =
      AddUserFile(folder / "no such folder", "FACE.PCX", std::vector<std::uint8_t>{1});
  EXPECT_NE(refusal.find("cannot write"), std::string::npos) << refusal;
}

}  // namespace
}  // namespace dotveil
