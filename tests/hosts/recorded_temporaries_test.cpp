// The table of temporaries that an ending signal walks: files recorded until renamed or removed,
// a full table that makes no file, a walk that removes every recorded file (also in a folder
// moved meanwhile) and makes no more, and the program's handler, which removes the files being
// written before the signal ends the program as it would have.
#include "files/recorded_temporaries.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "files/replace_file.h"
#include "support/temp_folder.h"

namespace dotveil {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadAll(const fs::path& path) {
  std::string text;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
      text.push_back(static_cast<char>(c));
    std::fclose(file);
  }
  return text;
}

file_io::UniqueFd OpenFolder(const fs::path& folder) {
  return file_io::UniqueFd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

TEST(TemporaryTableTest, RecordsEachFileUntilItIsRenamedOrRemoved) {
  TempFolder folder;
  const file_io::UniqueFd folder_fd = OpenFolder(folder.path());
  ASSERT_GE(folder_fd.get(), 0);
  std::array<TemporaryTable::Slot, 2> slots;
  TemporaryTable table(slots);

  TemporaryTable::Made first = table.Create(folder_fd.get());
  TemporaryTable::Made second = table.Create(folder_fd.get());
  ASSERT_GE(first.fd.get(), 0) << first.reason;
  ASSERT_GE(second.fd.get(), 0) << second.reason;
  EXPECT_NE(first.slot, second.slot);
  EXPECT_TRUE(first.name.starts_with(".dotveil-")) << first.name;
  EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{std::min(first.name, second.name),
                                                              std::max(first.name, second.name)}));

  // Full: nothing is made, and the writer is told why.
  const TemporaryTable::Made refused = table.Create(folder_fd.get());
  EXPECT_LT(refused.fd.get(), 0);
  EXPECT_EQ(refused.reason, "too many files are being written at once");
  EXPECT_EQ(NamesIn(folder.path()).size(), 2u);

  // A removed file gives its slot back.
  table.Remove(first.slot);
  EXPECT_FALSE(fs::exists(folder / first.name));
  const TemporaryTable::Made third = table.Create(folder_fd.get());
  ASSERT_GE(third.fd.get(), 0) << third.reason;
  EXPECT_EQ(third.slot, first.slot);

  // A renamed one too, and the walk leaves what it became alone.
  ASSERT_EQ(write(second.fd.get(), "new", 3), 3);
  EXPECT_EQ(table.RenameOnto(second.slot, "out.txt"), 0);
  EXPECT_EQ(ReadAll(folder / "out.txt"), "new");
  table.RemoveAll();
  EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"out.txt"}));

  // Once walked, the table makes no file that nobody would remove.
  const TemporaryTable::Made late = table.Create(folder_fd.get());
  EXPECT_LT(late.fd.get(), 0);
  EXPECT_EQ(late.reason, "the program is ending");
  EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"out.txt"}));
}

TEST(TemporaryTableTest, FailedRenameRemovesTheFileAndFreesTheSlot) {
  TempFolder folder;
  const file_io::UniqueFd folder_fd = OpenFolder(folder.path());
  std::array<TemporaryTable::Slot, 1> slots;
  TemporaryTable table(slots);
  fs::create_directories(folder / "busy" / "inside");
  const TemporaryTable::Made made = table.Create(folder_fd.get());
  ASSERT_GE(made.fd.get(), 0) << made.reason;
  EXPECT_EQ(table.RenameOnto(made.slot, "busy"), EISDIR);
  EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"busy"}));
  EXPECT_GE(table.Create(folder_fd.get()).fd.get(), 0);
}

// The folder renamed while files are being written in it: the walk removes them where it is now.
TEST(TemporaryTableTest, WalkFindsTheFilesOfAFolderMovedAway) {
  TempFolder parent;
  fs::create_directory(parent / "out");
  const file_io::UniqueFd folder_fd = OpenFolder(parent / "out");
  std::array<TemporaryTable::Slot, 3> slots;
  TemporaryTable table(slots);
  for (int i = 0; i < 3; ++i) ASSERT_GE(table.Create(folder_fd.get()).fd.get(), 0);
  fs::rename(parent / "out", parent / "moved");
  ASSERT_EQ(NamesIn(parent / "moved").size(), 3u);
  table.RemoveAll();
  EXPECT_EQ(NamesIn(parent / "moved"), std::vector<std::string>{});
}

// A replacement under way when the program is asked to end: its temporary goes, the old file
// stays whole, and the program ends by the signal, as it would have without the handler.
class EndingSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignalTest, RemovesTheTemporariesAndEndsByTheSignal) {
  const int signal_number = GetParam();
  TempFolder folder;
  folder.Write("kept.txt", "before");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);  // SIGQUIT's default action would leave a core file
    std::signal(signal_number, SIG_DFL);
    RemoveTemporariesOnEndingSignals();
    const auto write = [](std::FILE* file) {
      return std::fputs("after", file) >= 0 ? std::string() : std::string("cannot write");
    };
    PendingReplacement kept = StartFileReplacing(folder / "kept.txt", write);
    PendingReplacement made = StartFileReplacing(folder / "made.txt", write);
    if (NamesIn(folder.path()).size() != 3) _exit(100);  // the temporaries were not made
    kill(getpid(), signal_number);
    _exit(101);  // not ended by the signal
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), signal_number);
  EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"kept.txt"});
  EXPECT_EQ(ReadAll(folder / "kept.txt"), "before");
}

// Run on through a signal that was ignored when the program started (as nohup ignores SIGHUP).
TEST(EndingSignalsTest, SignalIgnoredFromTheStartStaysIgnored) {
  TempFolder folder;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGHUP, SIG_IGN);
    RemoveTemporariesOnEndingSignals();
    PendingReplacement pending =
        StartFileReplacing(folder / "made.txt", [](std::FILE*) { return std::string(); });
    kill(getpid(), SIGHUP);
    pending.Complete();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"made.txt"});
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const ::testing::TestParamInfo<int>& param_info) {
                           return std::string(sigabbrev_np(param_info.param));
                         });

}  // namespace
}  // namespace dotveil
