// Text files by field, by line and by write, byte access at positions, channels, and how the
// system's failures reach the program as error numbers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "device/device.h"
#include "device/device_error.h"
#include "device/file_io.h"
#include "device/file_system.h"
#include "device/file_test_support.h"
#include "device/screen_test_support.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace dotveil {
namespace {

using testing::ErrorNumberOf;
using testing::FileSizeLimit;
using testing::NamesIn;
using testing::TempFolder;
using testing::TextOf;

// Each test puts real files into a temporary folder, works on them through a FileSystem bound to
// that folder, and checks both the returned values and what is left on disk. A channel number ties
// the calls together: OpenFile gives it a file and a mode, the read and write calls use it, and
// CloseFile ends it. Output reaches its final name only at CloseFile, so several tests look at the
// folder before and after that call. Failures are compared as error numbers through ErrorNumberOf,
// which gives 0 when nothing fails. The folder is declared before the FileSystem because its path
// is needed to build the latter.
class FilesTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  FileSystem files_{folder_.path()};
};

TEST_F(FilesTest, ReadFieldSplitsAtCommasAndLineEndsUntilTheEnd) {
  // The data holds four fields: two from the first line, an empty one from the blank line and a
  // quoted one whose comma does not split. The quotes themselves are not part of the result.
  folder_.Write("list.txt", "PICTURE  PCX     12,345 01-02-93\r\n\r\n\"a, b\"\r\n");
  files_.OpenFile(1, "list.txt", FileMode::ForInput);
  EXPECT_EQ(files_.ReadField(1), "PICTURE  PCX     12");
  EXPECT_EQ(files_.ReadField(1), "345 01-02-93");
  EXPECT_EQ(files_.ReadField(1), "");
  EXPECT_EQ(files_.ReadField(1), "a, b");
  // The end is an empty optional, not an empty string, since the blank line above has already
  // given "" as a real field.
  EXPECT_EQ(files_.ReadField(1), std::nullopt);
  files_.CloseFile(1);
}

TEST_F(FilesTest, ReadLineKeepsCommas) {
  folder_.Write("set.rds", "A cube, tilted\r\ncube.d1\r\n");
  files_.OpenFile(1, "set.rds", FileMode::ForInput);
  EXPECT_EQ(files_.ReadLine(1), "A cube, tilted");
  EXPECT_EQ(files_.ReadLine(1), "cube.d1");
  EXPECT_EQ(files_.ReadLine(1), std::nullopt);
}

TEST_F(FilesTest, WriteLineEndsLinesWithCrLfAndTheFileAppearsOnClose) {
  folder_.Write("out.rds", "old contents\r\n");
  files_.OpenFile(1, "out.rds", FileMode::ForOutput);
  files_.WriteLine(1, "A cube");
  files_.WriteLine(1, "");
  EXPECT_EQ(TextOf(folder_, "out.rds"), "old contents\r\n");  // not replaced half-written
  files_.CloseFile(1);
  EXPECT_EQ(TextOf(folder_, "out.rds"), "A cube\r\n\r\n");
  // Whatever held the new text until the close must be gone afterwards, so the folder may list
  // nothing but the final name.
  EXPECT_EQ(NamesIn(folder_), std::set<std::string>{"out.rds"});
}

TEST_F(FilesTest, OutputReplacesAnExistingFileOfAnyCase) {
  folder_.Write("NOTES.TXT", "old");
  files_.OpenFile(1, "notes.txt", FileMode::ForOutput);
  files_.WriteLine(1, "new");
  files_.CloseFile(1);
  // The existing spelling wins over the typed one. A second file named notes.txt beside the old
  // one would make this set two names long.
  EXPECT_EQ(NamesIn(folder_), std::set<std::string>{"NOTES.TXT"});
  EXPECT_EQ(TextOf(folder_, "NOTES.TXT"), "new\r\n");
}

TEST_F(FilesTest, AnOutputNeverClosedLeavesTheFileAsItWas) {
  folder_.Write("keep.txt", "kept\r\n");
  files_.OpenFile(1, "keep.txt", FileMode::ForOutput);
  files_.WriteLine(1, "half");
  // CloseAll drops unfinished output, whereas CloseFile puts it in place. Code that wants its
  // output kept must therefore close the channel itself.
  files_.CloseAll();
  EXPECT_EQ(TextOf(folder_, "keep.txt"), "kept\r\n");
  EXPECT_EQ(NamesIn(folder_), std::set<std::string>{"keep.txt"});
}

TEST_F(FilesTest, ReopeningAChannelClosesWhatItHeld) {
  folder_.Write("a.txt", "first\r\n");
  folder_.Write("b.txt", "second\r\n");
  files_.OpenFile(1, "a.txt", FileMode::ForInput);
  // No CloseFile stands between the two calls: opening channel 1 again releases a.txt, and the
  // next read starts at the front of b.txt.
  files_.OpenFile(1, "b.txt", FileMode::ForInput);
  EXPECT_EQ(files_.ReadLine(1), "second");
}

TEST_F(FilesTest, ReadAtCountsFromOneAndReadsZeroPastTheEnd) {
  folder_.Write("bytes.bin", std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0xAB});
  files_.OpenFile(1, "bytes.bin", FileMode::ForBytes);
  EXPECT_EQ(files_.ReadAt(1, 1, 3), std::string("\x10\x20\x30"));
  // Position 3 is the third byte, so two of the four bytes exist (0x30, 0xAB) and the other two
  // are filled with zeros. The explicit length 4 is needed because the literal itself contains
  // zero bytes, at which a plain C string would end.
  EXPECT_EQ(files_.ReadAt(1, 3, 4), std::string("\x30\xAB\0\0", 4));
  EXPECT_EQ(files_.ReadAt(1, 100, 2), std::string(2, '\0'));
  // The low byte comes first: 0x10 + 0x20 * 256 = 0x2010.
  EXPECT_EQ(files_.ReadWordAt(1, 1), 0x2010);
  // The last byte in the low half, 0 in the high half.
  EXPECT_EQ(files_.ReadWordAt(1, 4), 0x00AB);
  // Positions past the end read as zeros, but those below 1 are an error: 0 and -5 both give 63.
  EXPECT_EQ(ErrorNumberOf([&] { files_.ReadAt(1, 0, 1); }), 63);
  EXPECT_EQ(ErrorNumberOf([&] { files_.ReadWordAt(1, -5); }), 63);
}

TEST_F(FilesTest, ReadWordAtIsSigned) {
  // The bytes FE FF form 0xFFFE, which as a signed 16-bit number is 65534 - 65536 = -2.
  folder_.Write("word.bin", std::vector<std::uint8_t>{0xFE, 0xFF});
  files_.OpenFile(1, "word.bin", FileMode::ForBytes);
  EXPECT_EQ(files_.ReadWordAt(1, 1), -2);
}

TEST_F(FilesTest, ByteAccessCreatesAMissingFileEmpty) {
  files_.OpenFile(1, "new.pcx", FileMode::ForBytes);
  // The new file has no bytes, so even position 1 is past its end and reads as zeros. Reading
  // there must not lengthen the file, which is why it is still empty after the close.
  EXPECT_EQ(files_.ReadAt(1, 1, 2), std::string(2, '\0'));
  files_.CloseFile(1);
  EXPECT_TRUE(folder_.Exists("new.pcx"));
  EXPECT_TRUE(folder_.Read("new.pcx").empty());
}

TEST_F(FilesTest, OpeningFailuresHaveTheirNumbers) {
  std::filesystem::create_directory(folder_ / "sub.dir");
  EXPECT_EQ(ErrorNumberOf([&] { files_.OpenFile(1, "missing.txt", FileMode::ForInput); }), 53);
  // A folder in the place of the file gives 75 in all three modes, so it is told apart from a
  // missing file.
  for (FileMode mode : {FileMode::ForInput, FileMode::ForOutput, FileMode::ForBytes})
    EXPECT_EQ(ErrorNumberOf([&] { files_.OpenFile(1, "sub.dir", mode); }), 75);

  // When the folder itself is absent the number is 76 in all three modes, also for input, where a
  // missing file in an existing folder gives 53.
  FileSystem gone(folder_ / "no such folder");
  for (FileMode mode : {FileMode::ForInput, FileMode::ForOutput, FileMode::ForBytes})
    EXPECT_EQ(ErrorNumberOf([&] { gone.OpenFile(1, "x.txt", mode); }), 76);
}

TEST_F(FilesTest, ChannelsInTheWrongModeOrNeverOpenedAreRefused) {
  folder_.Write("in.txt", "x\r\n");
  files_.OpenFile(1, "in.txt", FileMode::ForInput);
  // An open channel used against its mode gives 54, while channel 2, which was not opened, gives
  // 5.
  EXPECT_EQ(ErrorNumberOf([&] { files_.WriteLine(1, "y"); }), 54);
  EXPECT_EQ(ErrorNumberOf([&] { files_.ReadAt(1, 1, 1); }), 54);
  EXPECT_EQ(ErrorNumberOf([&] { files_.ReadField(2); }), 5);
  files_.CloseFile(2);  // closing what is not open does nothing
  // The refused calls neither closed channel 1 nor moved its position: the first line is still
  // there to be read.
  EXPECT_EQ(files_.ReadLine(1), "x");
}

TEST_F(FilesTest, ADiskFullOnCloseIsError61AndTheOldFileStays) {
  folder_.Write("big.txt", "old\r\n");
  files_.OpenFile(1, "big.txt", FileMode::ForOutput);
  // 100 lines of 60 characters plus CR LF make 6200 bytes, well past the limit of 1000 set below.
  // They are written before the limit exists, so the failure can only show at the close.
  for (int i = 0; i < 100; ++i) files_.WriteLine(1, std::string(60, 'x'));
  {
    // The limit holds for the whole process, so it is kept to this inner block and ends before the
    // results are checked.
    const FileSizeLimit limit(1000);
    EXPECT_EQ(ErrorNumberOf([&] { files_.CloseFile(1); }), 61);
  }
  EXPECT_EQ(TextOf(folder_, "big.txt"), "old\r\n");
  EXPECT_EQ(NamesIn(folder_), std::set<std::string>{"big.txt"});
}

TEST_F(FilesTest, ReadOnlyFilesAndFoldersRefuseOutput) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop the superuser";
  folder_.Write("locked.txt", "kept\r\n");
  // The file's own missing write bit is enough for the refusal, although the folder around it can
  // still be written at this point.
  std::filesystem::permissions(folder_ / "locked.txt", std::filesystem::perms::owner_read);
  EXPECT_EQ(ErrorNumberOf([&] { files_.OpenFile(1, "locked.txt", FileMode::ForOutput); }), 75);
  EXPECT_EQ(TextOf(folder_, "locked.txt"), "kept\r\n");
  // This step has to come after locked.txt is made, since no file can be created once the folder
  // loses its write bit. The execute bit stays because names inside a folder cannot be reached
  // without it.
  std::filesystem::permissions(
      folder_.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(ErrorNumberOf([&] { files_.OpenFile(1, "x.txt", FileMode::ForOutput); }), 75);
  EXPECT_EQ(ErrorNumberOf([&] { files_.OpenFile(1, "y.txt", FileMode::ForBytes); }), 75);
}

// The device passes the end of a text file to the program's handler as error 62 and assigns
// nothing.
TEST_F(FilesTest, TheDeviceReportsTheEndOfATextFileAs62) {
  testing::TestHost host;
  Device device(host, folder_.path());
  std::vector<int> reported;
  // The handler only records the number and returns, so ReadField carries on after reporting and
  // comes back with an empty optional.
  device.SetErrorHandler([&reported](int number) { reported.push_back(number); });
  folder_.Write("one.txt", "only\r\n");
  device.OpenFile(1, "one.txt", FileMode::ForInput);
  EXPECT_EQ(device.ReadField(1), "only");
  // Reading the last field is not yet the end: the report comes with the next read, which finds
  // nothing.
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(device.ReadField(1), std::nullopt);
  EXPECT_EQ(reported, std::vector<int>{62});
  device.CloseFile(1);
}

// The place a name was resolved to is opened part by part without following links: a folder on
// the way, or the file itself, swapped for a link since the name was checked is refused (64) for
// reading; a write refuses the folder and replaces the link itself by the folder's own file.
// Nothing outside is read or written.
TEST(OpenBeneathTest, APartSwappedForALinkAfterTheCheckIsRefused) {
  TempFolder folder;
  TempFolder outside;
  std::filesystem::create_directory(outside / "sub");
  outside.Write("sub/PLANE.d1", "outside");
  outside.Write("FILE.TXT", "outside");
  const std::filesystem::path base = std::filesystem::canonical(folder.path());
  // As the names were when they were checked: a folder of the folder, a file of it.
  const std::filesystem::path in_subfolder = base / "sub" / "PLANE.d1";
  const std::filesystem::path plain = folder / "FILE.TXT";
  // Since then swapped for links out of the folder.
  std::filesystem::create_directory_symlink(outside / "sub", folder / "sub");
  std::filesystem::create_symlink(outside / "FILE.TXT", folder / "FILE.TXT");
  // Reading is tried before writing for each path, and the order matters: once the write has
  // replaced the link FILE.TXT, opening it for reading would find a regular file.
  for (const std::filesystem::path& path : {in_subfolder, plain}) {
    SCOPED_TRACE(path.string());
    EXPECT_EQ(ErrorNumberOf([&] { file_io::OpenForReading(folder.path(), path, false); }),
              error_number::kBadFileName);
    EXPECT_EQ(ErrorNumberOf([&] { file_io::OpenForReading(folder.path(), path, true); }),
              error_number::kBadFileName);
    // The two paths differ here. For FILE.TXT the commit succeeds, giving 0, because only the last
    // part is a link and it is replaced. For sub/PLANE.d1 the link is a folder on the way, so the
    // write is refused.
    EXPECT_EQ(ErrorNumberOf([&] {
                file_io::ReplacingFile file(folder.path(), path);
                file.Write(std::string_view("inside"));
                file.Commit();
              }),
              path == plain ? 0 : error_number::kBadFileName);
  }
  // symlink_status looks at the entry itself. A plain status would follow a link and report a
  // regular file even if the link were still there.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(plain)));
  EXPECT_EQ(TextOf(folder, "FILE.TXT"), "inside");
  // A path that does not lie in the folder at all.
  EXPECT_EQ(ErrorNumberOf([&] {
              file_io::OpenForReading(folder.path(), outside / "FILE.TXT", false);
            }),
            error_number::kBadFileName);
  EXPECT_EQ(TextOf(outside, "FILE.TXT"), "outside");
  EXPECT_EQ(TextOf(outside, "sub/PLANE.d1"), "outside");
  EXPECT_EQ(NamesIn(outside), (std::set<std::string>{"FILE.TXT", "sub"}));
}

}  // namespace
}  // namespace dotveil
