// File names: which names are refused, matching without regard to case, short names and their
// aliases, links that lead out of the folder, and the directory listing that names the files.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/field_reader.h"
#include "device/file_names.h"
#include "device/file_system.h"
#include "device/file_test_support.h"
#include "device/screen_test_support.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace dotveil {
namespace {

namespace fs = std::filesystem;
using testing::ErrorNumberOf;
using testing::NamesIn;
using testing::TempFolder;
using testing::TextOf;

// These tests follow a file name from what is typed to the file it reaches. Names are first
// checked for form, then looked up in the folder without regard to case, by exact spelling first
// and also by short alias, and finally checked for links that lead outside. The directory listing
// goes the other way: it turns the files of a folder into short names, which must find the same
// files again when they are opened. The pure name functions are tested directly and the rest
// through FileSystem or Device on temporary folders, where refused names show up as error 64.
TEST(FileNamesTest, RefusesNamesThatAreNoPlainFileName) {
  const std::string refused[] = {
      "../x",
      "a/../../x",
      "/etc/x",
      "C:x",
      "\\\\srv\\s",
      "",
      " ",
      "     ",
      std::string(256, 'a'),
      "a*.pcx",
      "a?.pcx",
      "a<b",
      "a>b",
      "a|b",
      "a\"b",
      "a:b",
      "sub/x",
      "a\\b",
      ".",
      "..",
      "..x",
      std::string("a\x01z"),
      std::string("tab\there"),
      std::string("a\x7f"),
  };
  for (const std::string& name : refused) {
    EXPECT_FALSE(file_names::IsValidFileName(name)) << '"' << name << '"';
    TempFolder folder;
    FileSystem files(folder.path());
    // Two of these modes can create files, so each name is tried in all three. The empty folder
    // checked afterwards shows that the refusal comes before anything is created.
    for (FileMode mode : {FileMode::ForInput, FileMode::ForOutput, FileMode::ForBytes})
      EXPECT_EQ(ErrorNumberOf([&] { files.OpenFile(1, name, mode); }), 64) << '"' << name << '"';
    EXPECT_TRUE(NamesIn(folder).empty()) << '"' << name << '"';
  }
}

TEST(FileNamesTest, AcceptsOrdinaryNames) {
  // Some of these lie at the edge of the rules: 255 characters pass where 256 are refused, one
  // leading dot passes where two are refused, and a leading blank passes as long as something else
  // follows.
  for (const std::string& name :
       {std::string("PICTURE.PCX"), std::string("my picture.pcx"), std::string("a"),
        std::string(".hidden"), std::string("x.y.z"), std::string(255, 'n'), std::string(" lead")})
    EXPECT_TRUE(file_names::IsValidFileName(name)) << name;
}

TEST(FileNamesTest, ShortNamesAreUpperCase83NamesOfUsableCharacters) {
  struct Case {
    const char* name;
    // An empty optional means that the name has no short form of its own and needs an alias.
    // "landscape" fails with nine characters before the dot, "pcxx" with four after it.
    std::optional<std::string> short_name;
  };
  const Case cases[] = {
      {"picture.pcx", "PICTURE.PCX"},
      {"LANDSCAP.PCX", "LANDSCAP.PCX"},
      {"A", "A"},
      {"a_(1)~#.d1", "A_(1)~#.D1"},
      {"landscape.pcx", std::nullopt},
      {"a.pcxx", std::nullopt},
      {"my pic.pcx", std::nullopt},
      {"a,b.pcx", std::nullopt},
      {"a.b.pcx", std::nullopt},
      {".pcx", std::nullopt},
      {"a.", std::nullopt},
      {"a+b.pcx", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(file_names::AsShortName(c.name), c.short_name) << c.name;
}

TEST(FileNamesTest, AliasesTakeSixUsableCharactersAndTheFirstFreeNumber) {
  struct Case {
    const char* name;
    // Taken names count without regard to case: "mypict~1.pcx" blocks MYPICT~1.PCX, so the next
    // number is used.
    std::vector<std::string> taken;
    const char* alias;
  };
  // With the numbers 1 to 9 taken, the next has two digits. The part before the dot may hold 8
  // characters, so the stem shrinks from six to five: MYPIC~10.
  const std::vector<std::string> nine_taken = {"MYPICT~1.PCX", "MYPICT~2.PCX", "MYPICT~3.PCX",
                                               "MYPICT~4.PCX", "MYPICT~5.PCX", "MYPICT~6.PCX",
                                               "MYPICT~7.PCX", "MYPICT~8.PCX", "MYPICT~9.PCX"};
  // Blanks, commas and all dots but the last are left out before the six characters are counted,
  // so "a.b.c.pcx" becomes ABC~1.PCX. The last case is one character of three UTF-8 bytes, and it
  // gives a single underscore.
  const Case cases[] = {
      {"my picture.pcx", {}, "MYPICT~1.PCX"},
      {"my picture.pcx", {"mypict~1.pcx"}, "MYPICT~2.PCX"},
      {"my picture.pcx", nine_taken, "MYPIC~10.PCX"},
      {"a.b.c.pcx", {}, "ABC~1.PCX"},
      {"x,y.pcx", {}, "XY~1.PCX"},
      {"landscape.pcxx", {}, "LANDSC~1.PCX"},
      {"no extension here", {}, "NOEXTE~1"},
      {"\xE6\x97\xA5.pcx", {}, "_~1.PCX"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortAlias(c.name, c.taken), c.alias) << c.name;
}

// The fixture binds a FileSystem to a fresh folder. Its helper opens, reads and closes in one go,
// so a test can look up many names in a row on channel 1 and tell by the content which file was
// found.
class FolderNamesTest : public ::testing::Test {
 protected:
  std::string ReadFirstLine(std::string_view name) {
    files_.OpenFile(1, name, FileMode::ForInput);
    std::optional<std::string> line = files_.ReadLine(1);
    files_.CloseFile(1);
    return line.value_or("<empty>");
  }
  TempFolder folder_;
  FileSystem files_{folder_.path()};
};

TEST_F(FolderNamesTest, ExistingFilesAreFoundWithoutRegardToCase) {
  folder_.Write("Picture.Pcx", "mixed");
  EXPECT_EQ(ReadFirstLine("PICTURE.PCX"), "mixed");
  EXPECT_EQ(ReadFirstLine("picture.pcx"), "mixed");
  // The result carries the spelling on disk, not the one asked for, so that later file calls reach
  // the existing file.
  EXPECT_EQ(files_.Resolve("PICTURE.PCX"), folder_ / "Picture.Pcx");
  // A name that matches nothing is created as typed.
  EXPECT_EQ(files_.Resolve("New.RDS"), folder_ / "New.RDS");
}

TEST_F(FolderNamesTest, AnExactMatchComesBeforeOneOfAnotherCase) {
  // The two names differ only in case and are two files only where the file system respects case.
  folder_.Write("PIC.PCX", "upper");
  folder_.Write("pic.pcx", "lower");
  EXPECT_EQ(ReadFirstLine("pic.pcx"), "lower");
  EXPECT_EQ(ReadFirstLine("PIC.PCX"), "upper");
  // This spelling fits neither file exactly, so one of the two has to be chosen, and it is the
  // upper-case one.
  EXPECT_EQ(ReadFirstLine("Pic.Pcx"), "upper");
  // The second of the two is listed, and found, under an alias.
  EXPECT_EQ(ReadFirstLine("PIC~1.PCX"), "lower");
}

TEST_F(FolderNamesTest, LongNamesAreFoundUnderTheirAliases) {
  folder_.Write("my picture.pcx", "first");
  folder_.Write("My Pictures.PCX", "second");
  // A real file already owns the first alias, so the numbering for the long names starts at 2: "my
  // picture.pcx" gets MYPICT~2.PCX and "My Pictures.PCX" gets MYPICT~3.PCX.
  folder_.Write("MYPICT~1.PCX", "a real short name");
  EXPECT_EQ(ReadFirstLine("MYPICT~1.PCX"), "a real short name");
  EXPECT_EQ(ReadFirstLine("MYPICT~2.PCX"), "first");
  EXPECT_EQ(ReadFirstLine("mypict~3.pcx"), "second");
}

TEST_F(FolderNamesTest, LinksOutOfTheFolderAreRefused) {
  TempFolder outside;
  outside.Write("secret.txt", "outside");
  fs::create_symlink(outside / "secret.txt", folder_ / "link.txt");
  // The target does not exist, so this link looks like a missing file. Opening it for output or
  // bytes by simply following it would create a file outside.
  fs::create_symlink(outside / "not yet.txt", folder_ / "dangling.txt");
  fs::create_symlink("../", folder_ / "up.txt");
  // LINK.TXT has no entry of that spelling and reaches link.txt through the lookup without case,
  // so the link check has to follow that lookup.
  for (const char* name : {"link.txt", "LINK.TXT", "dangling.txt", "up.txt"}) {
    for (FileMode mode : {FileMode::ForInput, FileMode::ForOutput, FileMode::ForBytes})
      EXPECT_EQ(ErrorNumberOf([&] { files_.OpenFile(1, name, mode); }), 64) << name;
    std::vector<std::byte> store(4);
    EXPECT_EQ(ErrorNumberOf([&] { files_.SaveMemoryImage(name, store, 0, 4); }), 64) << name;
    EXPECT_EQ(ErrorNumberOf([&] { files_.LoadMemoryImage(name, store, 0); }), 64) << name;
  }
  EXPECT_EQ(TextOf(outside, "secret.txt"), "outside");
  // The set would also hold "not yet.txt" if one of the calls had followed the dangling link.
  EXPECT_EQ(NamesIn(outside), std::set<std::string>{"secret.txt"});
}

TEST_F(FolderNamesTest, LinksWithinTheFolderLeadToTheirFile) {
  folder_.Write("target.rds", "old\r\n");
  fs::create_symlink("target.rds", folder_ / "current.rds");
  EXPECT_EQ(ReadFirstLine("CURRENT.RDS"), "old");
  files_.OpenFile(1, "current.rds", FileMode::ForOutput);
  files_.WriteLine(1, "new");
  files_.CloseFile(1);
  // The name is resolved to its target before the output replaces anything. Replacing the entry
  // current.rds itself would turn the link into a plain file and leave target.rds with the old
  // text.
  EXPECT_TRUE(fs::is_symlink(folder_ / "current.rds"));
  EXPECT_EQ(TextOf(folder_, "target.rds"), "new\r\n");
}

// Sets a file's time of change to a local date and time.
void SetModified(const fs::path& path, int year, int month, int day, int hour, int minute) {
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, so 1993 is stored as 93 and February as 1.
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  // -1 lets mktime work out whether summer time applies on that date. A fixed value could shift
  // the hour shown in the listing.
  local.tm_isdst = -1;
  // utimes takes the access time first and the change time second; both are set to the same
  // moment.
  const timeval times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
  utimes(path.c_str(), times);
}

std::vector<std::string> ListingLines(const TempFolder& folder) {
  const std::string text = TextOf(folder, kListingFileName);
  FieldReader reader(text);
  std::vector<std::string> lines;
  while (std::optional<std::string> line = reader.NextLine()) lines.push_back(*line);
  return lines;
}

TEST_F(FolderNamesTest, ListingShowsMatchingFilesAsShortNamesWithSizesAndASummary) {
  folder_.Write("PICTURE.PCX", std::string(12345, 'p'));
  folder_.Write("a.pcx", "tiny");
  folder_.Write("my landscape.Pcx", std::string(1234567, 'l'));
  folder_.Write("other.rds", "not listed");
  // This entry, the folder and the outside link all have the right ending but must be missing from
  // the listing: a hidden file, something that is no file, and a link leading out.
  folder_.Write(".hidden.pcx", "not listed");
  fs::create_directory(folder_ / "folder.pcx");
  TempFolder outside;
  outside.Write("far.pcx", "not listed");
  fs::create_symlink(outside / "far.pcx", folder_ / "far.pcx");
  // A fixed time makes the expected lines exact. The 1st of February is listed as 01-02-93, so the
  // day comes before the month.
  for (const char* name : {"PICTURE.PCX", "a.pcx", "my landscape.Pcx"})
    SetModified(folder_ / name, 1993, 2, 1, 10, 20);

  files_.WriteDirectoryListing("pcx");
  const std::string text = TextOf(folder_, kListingFileName);
  // The first line feed must directly follow the first carriage return. ListingLines cannot show
  // this, because its reader accepts other line ends as well.
  EXPECT_EQ(text.find('\n'), text.find('\r') + 1) << "lines end with CR LF";
  const std::vector<std::string> lines = ListingLines(folder_);
  // The lower-case "pcx" given above finds .PCX, .pcx and .Pcx alike. The total is 4 + 1,234,567 +
  // 12,345 = 1,246,916 bytes, from the three listed files only.
  const std::vector<std::string> expected = {
      " Directory of the current folder",           "",
      "A        PCX             4 01-02-93  10:20", "MYLAND~1 PCX     1,234,567 01-02-93  10:20",
      "PICTURE  PCX        12,345 01-02-93  10:20", "        3 file(s)      1,246,916 bytes",
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(FolderNamesTest, EveryListedNameOpensItsFileAsTheChooserMakesIt) {
  // Most of these names are awkward for a program that reads the listing: commas and quotes would
  // upset the splitting into fields, and blanks or extra dots the cutting into columns.
  const std::vector<std::string> names = {"Zebra.pcx", "a b.pcx",      "comma,name.pcx",
                                          "x.y.pcx",   "EIGHTCHR.PCX", "q\"uote.pcx"};
  // Each file holds its own name as its first line, so reading a file tells which one was opened.
  for (const std::string& name : names) folder_.Write(name, name + "\r\n");
  files_.WriteDirectoryListing("PCX");
  std::vector<std::string> opened;
  for (const std::string& line : ListingLines(folder_)) {
    // The heading and the summary lines do not contain "PCX " and are passed over.
    if (line.find("PCX ") == std::string::npos) continue;
    ASSERT_EQ(line.find(','), line.rfind(',')) << "only the size may hold a comma: " << line;
    // The files here are too small for a comma in the size. Both searches then give npos, which is
    // equal on the line above and greater than 12 here; a comma within the name columns would
    // fail.
    ASSERT_GT(line.find(','), 12u) << line;
    // The chooser's rule: 12 characters, the 9th a dot, cut at a blank and ".PCX" appended.
    std::string file_name = line.substr(0, 12);
    // Column 9 is the blank between name and ending. "ZEBRA    PCX" becomes "ZEBRA   .PCX", is cut
    // at its first blank to "ZEBRA" and gets ".PCX" back. "EIGHTCHR PCX" becomes "EIGHTCHR.PCX",
    // has no blank and is used as it is.
    file_name[8] = '.';
    if (const std::size_t blank = file_name.find(' '); blank != std::string::npos)
      file_name = file_name.substr(0, blank) + ".PCX";
    opened.push_back(ReadFirstLine(file_name));
  }
  std::vector<std::string> sorted = names;
  // The listing order ignores case. A plain comparison of bytes would put "EIGHTCHR.PCX" and
  // "Zebra.pcx" before the lower-case names.
  std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    return file_names::UpperCase(a) < file_names::UpperCase(b);
  });
  EXPECT_EQ(opened, sorted);
}

TEST_F(FolderNamesTest, ListingWithoutAMatchHoldsNoLowerCaseFile) {
  folder_.Write("other.rds", "x");
  files_.WriteDirectoryListing("pcx");
  const std::string text = TextOf(folder_, kListingFileName);
  // The search respects case, so it rejects a summary with "file(s)" but accepts the capital F of
  // "File not found", which is expected below.
  EXPECT_EQ(text.find("file"), std::string::npos) << text;
  EXPECT_EQ(text.find("PCX "), std::string::npos) << text;
  EXPECT_NE(text.find("File not found"), std::string::npos) << text;
}

TEST_F(FolderNamesTest, ListingReplacesTheOldListingFileOfAnyCase) {
  folder_.Write("TEMP.TMP", "an old listing");
  folder_.Write("one.rds", "x");
  files_.WriteDirectoryListing("rds");
  // The listing goes into the file that already exists under another spelling, so no second
  // listing file appears beside it.
  EXPECT_EQ(NamesIn(folder_), (std::set<std::string>{"TEMP.TMP", "one.rds"}));
  // The name is padded to eight characters and followed by one blank, so ONE stands before six
  // blanks.
  EXPECT_NE(TextOf(folder_, "TEMP.TMP").find("ONE      RDS"), std::string::npos);
}

TEST(ShellCommandTest, TheListingCommandWritesTheListingFile) {
  TempFolder folder;
  testing::TestHost host;
  Device device(host, folder.path());
  folder.Write("cube.rds", "A cube\r\n");
  // The pattern is in upper case and the file in lower case, yet cube.rds is listed. The text is
  // read back under kListingFileName.
  device.RunShellCommand("dir *.RDS>temp.tmp");
  const std::string text = TextOf(folder, kListingFileName);
  // The leading CR LF in the pattern ties the name to the start of a line.
  EXPECT_NE(text.find("\r\nCUBE     RDS "), std::string::npos) << text;
  EXPECT_NE(text.find("1 file(s)"), std::string::npos) << text;
  // A command other than the listing is refused with 5.
  EXPECT_EQ(ErrorNumberOf([&] { device.RunShellCommand("del *.*"); }), 5);
}

}  // namespace
}  // namespace dotveil
