// The files a user adds to the web page's folder: which names are taken, and the file written
// whole under its name, replacing one of that name.
#include "hosts/web/user_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace dotveil {
namespace {

// A file name as the browser might give it, and whether the folder takes it.
struct NameCase {
  const char* name;
  bool addable;
};

class AddableNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(AddableNameTest, TakesDepthPicturesPalettesAndDataSetsOnly) {
  EXPECT_EQ(IsAddableFileName(GetParam().name), GetParam().addable) << GetParam().name;
}

// The last extension decides, in any case, so "FACE.PCX.exe" is refused, and so is "PCX", which
// has no extension at all. A slash, a backslash or a drive colon refuses a name even when its
// extension is right, since the name must stay within the folder.
INSTANTIATE_TEST_SUITE_P(
    Names, AddableNameTest,
    ::testing::Values(NameCase{"FACE.PCX", true}, NameCase{"face.pcx", true},
                      NameCase{"warm.PAL", true}, NameCase{"SPHERE.RDS", true},
                      NameCase{"SPHERE.d1", true}, NameCase{"SPHERE.D2", true},
                      NameCase{"long name with blanks.pcx", true}, NameCase{"face.png", true},
                      NameCase{"FACE.JPG", true}, NameCase{"face.jpeg", true},
                      NameCase{"face.gif", false}, NameCase{"dotveil.dat", false},
                      NameCase{"temp.tmp", false}, NameCase{"FACE.PCX.exe", false},
                      NameCase{"PCX", false}, NameCase{"../FACE.PCX", false},
                      NameCase{"sub/FACE.PCX", false}, NameCase{"C:FACE.PCX", false},
                      NameCase{"a\\b.pcx", false}, NameCase{"", false}));

TEST(AddUserFileTest, WritesTheBytesAndReplacesAFileOfThatName) {
  const testing::TempFolder folder;
  // The bytes include 0 and 10, which a text-style write could cut short or change.
  const std::vector<std::uint8_t> first = {10, 0, 255, 7};
  const std::vector<std::uint8_t> second = {1, 2};
  EXPECT_EQ(AddUserFile(folder.path(), "FACE.PCX", first), "");
  EXPECT_EQ(folder.Read("FACE.PCX"), first);
  // The second content is shorter than the first, so bytes left over from the old file would show
  // in the comparison.
  EXPECT_EQ(AddUserFile(folder.path(), "FACE.PCX", second), "");
  EXPECT_EQ(folder.Read("FACE.PCX"), second);
  // No file with this temporary name may be left beside the finished one.
  EXPECT_FALSE(folder.Exists("FACE.PCX.tmp"));
}

TEST(AddUserFileTest, RefusesOtherNamesWithTheReasonAndWritesNothing) {
  const testing::TempFolder folder;
  const std::vector<std::uint8_t> bytes = {1};
  const std::string refusal = AddUserFile(folder.path(), "dotveil.dat", bytes);
  // The refusal names the file, so a user adding several can tell which one was left out.
  EXPECT_NE(refusal.find("dotveil.dat was not added"), std::string::npos) << refusal;
  EXPECT_FALSE(folder.Exists("dotveil.dat"));
  // The extension is fine here; the path is what refuses it. The check that follows looks in the
  // parent folder, where such a name would lead.
  EXPECT_NE(AddUserFile(folder.path(), "../FACE.PCX", bytes), "");
  EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "FACE.PCX"));
}

TEST(AddUserFileTest, AFolderThatCannotBeWrittenGivesTheReason) {
  const testing::TempFolder folder;
  const std::string refusal =
      AddUserFile(folder / "no such folder", "FACE.PCX", std::vector<std::uint8_t>{1});
  EXPECT_NE(refusal.find("cannot write"), std::string::npos) << refusal;
}

// A name with a size alone: no content is needed, because the check comes before reading.
struct SizeCase {
  const char* name;
  std::uintmax_t size;
  const char* refusal;  // "" when the file is read
};

class SizeLimitTest : public ::testing::TestWithParam<SizeCase> {};

// Each kind has a limit well above any file of it the program reads; a larger file is refused
// before it is read, and a refused name is refused whatever its size.
TEST_P(SizeLimitTest, RefusesAFileLargerThanItsKindTakes) {
  // An empty refusal means the file may be read. Since only the size is passed, a 1900 MB file can
  // be tried without making one.
  EXPECT_EQ(RefusalBeforeReading(GetParam().name, GetParam().size), GetParam().refusal);
}

// Limits are inclusive: 16u << 20 is 16777216 bytes and is accepted, while one byte more is
// refused. The message repeats the name as given but shows the kind in capitals. dotveil.dat is
// only 1 byte long, so its refusal can come from its name alone.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SizeLimitTest,
    ::testing::Values(
        SizeCase{"FACE.PCX", 128128, ""}, SizeCase{"face.pcx", 16u << 20, ""},
        SizeCase{"FACE.PCX", (16u << 20) + 1,
                 "FACE.PCX was not added: it is larger than 16 MB, the most a PCX file may be"},
        SizeCase{"big.pcx", std::uintmax_t{1900} << 20,
                 "big.pcx was not added: it is larger than 16 MB, the most a PCX file may be"},
        SizeCase{"warm.PAL", 768, ""},
        SizeCase{"warm.pal", (1u << 20) + 1,
                 "warm.pal was not added: it is larger than 1 MB, the most a PAL file may be"},
        SizeCase{"SPHERE.d1", 64000, ""}, SizeCase{"face.png", 64u << 20, ""},
        SizeCase{"face.png", (64u << 20) + 1,
                 "face.png was not added: it is larger than 64 MB, the most a PNG file may be"},
        SizeCase{"face.jpeg", 64u << 20, ""},
        SizeCase{"face.JPG", (64u << 20) + 1,
                 "face.JPG was not added: it is larger than 64 MB, the most a JPG file may be"},
        SizeCase{"dotveil.dat", 1,
                 "dotveil.dat was not added: only PCX, PNG and JPEG depth pictures, PAL palettes "
                 "and data set files (RDS, d1, d2) can be added"}));

// The page is told the same limits, and AddUserFile keeps to them too.
TEST(SizeLimitTest, ThePageAndTheFolderKeepTheSameLimits) {
  // Each entry is an extension and its limit in bytes: 1048576 is 1 MB, 16777216 is 16 MB and
  // 67108864 is 64 MB. The text is compared whole, so order and separators count.
  EXPECT_EQ(AddableLimitsTable(),
            "PCX 16777216,PAL 1048576,RDS 1048576,D1 16777216,D2 16777216,PNG 67108864,"
            "JPG 67108864,JPEG 67108864");
  const testing::TempFolder folder;
  // One byte over the PAL limit, 1048577 in all; the small limit keeps the buffer small.
  const std::vector<std::uint8_t> too_large(MostAddableBytes("warm.PAL") + 1, 0);
  // Both paths must give the same words, whether the size is checked before reading or the bytes
  // are already there.
  EXPECT_EQ(AddUserFile(folder.path(), "warm.PAL", too_large),
            RefusalBeforeReading("warm.PAL", too_large.size()));
  EXPECT_FALSE(folder.Exists("warm.PAL"));
}

}  // namespace
}  // namespace dotveil
