// Where a host's output file goes: never through a link planted beside it, never over a file the
// user keeps under a name like the output's, into a stream in place, and nowhere when the name
// is a folder, a block device or a socket.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "pictures/frame_png.h"
#include "files/replace_file.h"
#include "support/temp_folder.h"

namespace dotveil {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using Bytes = std::vector<std::uint8_t>;

// Four palette indices for a picture of 2 x 2; with two colours in kPalette, they may only be 0 or
// 1.
const std::vector<std::uint8_t> kPixels = {1, 0, 1, 1};
const std::vector<Rgb6> kPalette = {Rgb6{}, Rgb6{63, 63, 63}};
// Has to stay below the two vectors it is built from: constants of one file are initialised in the
// order they are written.
const Frame kFrame{2, 2, kPixels, kPalette};

// Sorted because a directory is listed in no particular order. Every entry counts, links and
// hidden names included, so a temporary file left behind changes the result.
std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The file the writer makes of kFrame, for comparison.
Bytes ExpectedPng() {
  // Uses the same writer as the tests, so comparing with it shows where the bytes went, not
  // whether they form a correct picture.
  TempFolder folder;
  WriteFramePng(kFrame, folder / "expected.png");
  return folder.Read("expected.png");
}

// What is planted at the name the writer once used for its temporary file, "<output>.tmp".
enum class Planted { LinkToAnOutsideFile, LinkToAMissingOutsideFile, UsersOwnFile };

class PlantedTemporaryTest : public ::testing::TestWithParam<Planted> {};

TEST_P(PlantedTemporaryTest, IsNeitherFollowedNorReplaced) {
  TempFolder folder;
  TempFolder outside;
  const std::string kept = "a file that must stay as it is";
  outside.Write("victim", kept);
  // An older output stands under the name, so the writer has to replace a file here, not merely
  // create one.
  folder.Write("shot.png", std::string(500, 'x'));
  switch (GetParam()) {
    case Planted::LinkToAnOutsideFile:
      fs::create_symlink(outside / "victim", folder / "shot.png.tmp");
      break;
    case Planted::LinkToAMissingOutsideFile:
      // The link's target does not exist. Opening the link for writing could create it, which the
      // check for "made" below would notice.
      fs::create_symlink(outside / "made", folder / "shot.png.tmp");
      break;
    case Planted::UsersOwnFile:
      folder.Write("shot.png.tmp", kept);
      break;
  }
  // symlink_status looks at the link itself. Plain status would follow it, and a link replaced by
  // an ordinary file could pass as unchanged.
  const auto planted = fs::symlink_status(folder / "shot.png.tmp").type();

  WriteFramePng(kFrame, folder / "shot.png");

  EXPECT_EQ(folder.Read("shot.png"), ExpectedPng());
  EXPECT_EQ(outside.Read("victim"), Bytes(kept.begin(), kept.end()));
  EXPECT_FALSE(outside.Exists("made"));
  EXPECT_EQ(fs::symlink_status(folder / "shot.png.tmp").type(), planted);
  if (GetParam() == Planted::UsersOwnFile) {
    EXPECT_EQ(folder.Read("shot.png.tmp"), Bytes(kept.begin(), kept.end()));
  }
  // Nothing else is left behind.
  EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"shot.png", "shot.png.tmp"}));
}

INSTANTIATE_TEST_SUITE_P(Plants, PlantedTemporaryTest,
                         ::testing::Values(Planted::LinkToAnOutsideFile,
                                           Planted::LinkToAMissingOutsideFile,
                                           Planted::UsersOwnFile));

TEST(OutputFileTest, ReplacedFileKeepsItsPermissions) {
  TempFolder folder;
  folder.Write("shot.png", "old");
  // Set with chmod after the file is made, so the process's umask has no part in the mode.
  ASSERT_EQ(chmod((folder / "shot.png").c_str(), 0640), 0);
  WriteFramePng(kFrame, folder / "shot.png");
  struct stat status {};
  ASSERT_EQ(stat((folder / "shot.png").c_str(), &status), 0);
  // The mask removes the file type bits, which st_mode holds as well, and leaves the permissions
  // with the set-id and sticky bits.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(folder.Read("shot.png"), ExpectedPng());
}

TEST(OutputFileTest, NamedPipeIsWrittenInPlaceAndStaysAPipe) {
  TempFolder folder;
  const fs::path pipe = folder / "out.png";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // The reading end is opened first, so that the writer finds a reader; the picture fits in the
  // pipe's buffer.
  const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // O_NONBLOCK let the open return with no writer present. Without it the test would wait here for
  // good, since the writer runs later on this same thread.
  ASSERT_GE(reader, 0);
  WriteFramePng(kFrame, pipe);
  Bytes received(4096);
  const ssize_t got = read(reader, received.data(), received.size());
  // A failed read returns -1, which would become an enormous size if cast. Taking it as 0 makes
  // the comparison below fail instead.
  received.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  close(reader);
  EXPECT_EQ(received, ExpectedPng());
  // Renaming a finished file over the name would have left a regular file here and given the
  // reader nothing.
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
  EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"out.png"}));
}

// Character devices of the kinds /dev/null and /dev/full are, made in the test's own folder
// (only root may make them). A full device reports the failure; neither is replaced by a file.
TEST(OutputFileTest, CharacterDeviceIsWrittenInPlaceAndItsFailureReported) {
  TempFolder folder;
  const fs::path null_device = folder / "null";
  const fs::path full_device = folder / "full";
  if (mknod(null_device.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0 ||
      mknod(full_device.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0)
    GTEST_SKIP() << "device nodes cannot be made here";
  EXPECT_NO_THROW(WriteFramePng(kFrame, null_device));
  try {
    WriteFramePng(kFrame, full_device);
    ADD_FAILURE() << "a write to a full device succeeded";
  } catch (const std::runtime_error& failure) {
    // Looks for the start of the message only; the reason that follows the path is not compared.
    EXPECT_NE(std::string(failure.what()).find("cannot write " + full_device.string()),
              std::string::npos)
        << failure.what();
  }
  EXPECT_TRUE(fs::is_character_file(fs::symlink_status(null_device)));
  EXPECT_TRUE(fs::is_character_file(fs::symlink_status(full_device)));
  EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"full", "null"}));
}

TEST(OutputFileTest, FolderBlockDeviceAndSocketAreRefusedAndKept) {
  TempFolder folder;
  fs::create_directory(folder / "folder.png");
  struct Case {
    std::string name;
    std::string reason;
  };
  std::vector<Case> cases = {{"folder.png", "it is a folder, not a file"}};
  // Making a block device needs privileges. Without them this case is left out, and the folder and
  // the socket are still tested.
  if (mknod((folder / "block.png").c_str(), S_IFBLK | 0600, makedev(7, 200)) == 0)
    cases.push_back({"block.png", "it is a block device, not a file"});
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = (folder / "socket.png").string();
  // sun_path is a short array of fixed size, so the length is checked before the copy. Demanding
  // less than its size leaves room for the closing zero that address{} has already put there.
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::copy(socket_path.begin(), socket_path.end(), address.sun_path);
  // Binding is what creates the socket's name in the folder.
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  cases.push_back({"socket.png", "it is a socket, not a file"});
  // Taken after all the cases are in place, so the comparison at the end shows both a lost entry
  // and a leftover temporary file.
  const std::vector<std::string> before = NamesIn(folder.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto type = fs::symlink_status(folder / c.name).type();
    try {
      WriteFramePng(kFrame, folder / c.name);
      ADD_FAILURE() << "written";
    } catch (const std::runtime_error& failure) {
      // The whole message is compared, so each kind of target must be refused for its own reason.
      EXPECT_EQ(std::string(failure.what()),
                "cannot write " + (folder / c.name).string() + ": " + c.reason);
    }
    EXPECT_EQ(fs::symlink_status(folder / c.name).type(), type);
  }
  // Closing the socket does not remove its name from the folder, so socket.png is still expected
  // in the listing.
  close(listener);
  EXPECT_EQ(NamesIn(folder.path()), before);
}

// The callback reports failure by returning a text. What it had written by then must reach neither
// the old file nor a leftover beside it, and the caller gets an exception.
TEST(OutputFileTest, FailedWriteLeavesTheTargetAndNoTemporary) {
  TempFolder folder;
  folder.Write("kept.txt", "before");
  EXPECT_THROW(WriteFileReplacing(folder / "kept.txt",
                                  [](std::FILE* file) {
                                    std::fputs("half", file);
                                    return std::string("the writer gave up");
                                  }),
               std::runtime_error);
  EXPECT_EQ(folder.Read("kept.txt"), (Bytes{'b', 'e', 'f', 'o', 'r', 'e'}));
  EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"kept.txt"}));
}

// Follows the convention of the writer callbacks: an empty string means success, anything else is
// the reason for the failure.
std::string WriteText(std::FILE* file, const char* text) {
  return std::fputs(text, file) >= 0 ? std::string() : std::string("cannot write");
}

TEST(OutputFileTest, PendingReplacementKeepsTheOldFileUntilItIsCompleted) {
  TempFolder folder;
  folder.Write("kept.txt", "before");
  PendingReplacement pending = StartFileReplacing(
      folder / "kept.txt", [](std::FILE* file) { return WriteText(file, "after"); });
  // Written beside it under another name, the old file still in place.
  EXPECT_EQ(folder.Read("kept.txt"), (Bytes{'b', 'e', 'f', 'o', 'r', 'e'}));
  // The two names are kept.txt and the temporary file that already holds the new text.
  EXPECT_EQ(NamesIn(folder.path()).size(), 2u);
  // The move hands over the duty to finish. Completing the emptied object must not touch the file,
  // and only moved puts the new text in place.
  PendingReplacement moved = std::move(pending);
  pending.Complete();  // moved from: nothing left to do
  EXPECT_EQ(folder.Read("kept.txt"), (Bytes{'b', 'e', 'f', 'o', 'r', 'e'}));
  moved.Complete();
  EXPECT_EQ(folder.Read("kept.txt"), (Bytes{'a', 'f', 't', 'e', 'r'}));
  EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"kept.txt"}));
}

TEST(OutputFileTest, PendingReplacementNeverCompletedLeavesNothing) {
  TempFolder folder;
  folder.Write("kept.txt", "before");
  {
    const PendingReplacement pending = StartFileReplacing(
        folder / "kept.txt", [](std::FILE* file) { return WriteText(file, "after"); });
    PendingReplacement replaced = StartFileReplacing(
        folder / "new.txt", [](std::FILE* file) { return WriteText(file, "first"); });
    // Assigning over a pending replacement gives the first one up.
    replaced = StartFileReplacing(folder / "new.txt",
                                  [](std::FILE* file) { return WriteText(file, "second"); });
    // Three names: kept.txt, its pending text and one pending text for new.txt. A fourth would
    // mean that the assignment had left the first temporary file behind; new.txt itself does not
    // exist yet.
    EXPECT_EQ(NamesIn(folder.path()).size(), 3u);
  }
  // Leaving the block destroyed both objects without Complete, which removes their temporary files
  // and keeps the old text.
  EXPECT_EQ(folder.Read("kept.txt"), (Bytes{'b', 'e', 'f', 'o', 'r', 'e'}));
  EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"kept.txt"}));
}

TEST(OutputFileTest, PendingReplacementThatCannotBeNamedLeavesNoTemporary) {
  TempFolder folder;
  PendingReplacement pending = StartFileReplacing(
      folder / "out.txt", [](std::FILE* file) { return WriteText(file, "text"); });
  // The name became a folder that is not empty meanwhile: the rename fails.
  fs::create_directories(folder / "out.txt" / "inside");
  // Complete has to remove the temporary file itself when the rename fails: pending is still alive
  // when the folder is listed on the next line, so its destructor cannot have done it.
  EXPECT_THROW(pending.Complete(), std::runtime_error);
  EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"out.txt"}));
  EXPECT_TRUE(fs::is_directory(folder / "out.txt"));
}

}  // namespace
}  // namespace dotveil
