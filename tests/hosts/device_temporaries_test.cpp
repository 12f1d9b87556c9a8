// The device's saves (data sets and palettes, text files, the listing temp.tmp) write under
// temporaries that the hosts record in the signals' table: the table sees each one come while it
// is written and go when it takes its name or is abandoned, and a headless run ended by a signal
// in the middle of a save leaves no temporary and the old file whole.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "device/device.h"
#include "files/recorded_temporaries.h"
#include "hosts/headless/headless_driver.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace dotveil {
namespace {

using testing::TempFolder;

// The file's bytes as text.
std::string TextOf(const TempFolder& folder, std::string_view name) {
  const std::vector<std::uint8_t> bytes = folder.Read(name);
  return std::string(bytes.begin(), bytes.end());
}

// Passes every call on to the recorder it wraps and notes it; made runs once a file is made and
// recorded, with its name.
class WatchingRecorder final : public file_io::TemporaryRecorder {
 public:
  WatchingRecorder(file_io::TemporaryRecorder& inner, std::function<void(const std::string&)> made)
      : inner_(inner), made_(std::move(made)) {}
  file_io::UniqueFd Create(int folder_fd, std::string& name, std::size_t& record) override {
    file_io::UniqueFd fd = inner_.Create(folder_fd, name, record);
    calls.push_back("create");
    if (fd.get() >= 0) made_(name);
    return fd;
  }
  int RenameOnto(std::size_t record, const std::string& target) override {
    calls.push_back("rename onto " + target);
    return inner_.RenameOnto(record, target);
  }
  void Remove(std::size_t record) override {
    calls.push_back("remove");
    inner_.Remove(record);
  }
  std::vector<std::string> calls;

 private:
  file_io::TemporaryRecorder& inner_;
  std::function<void(const std::string&)> made_;
};

// The device's recorder for the length of a test.
class RecorderSet {
 public:
  explicit RecorderSet(file_io::TemporaryRecorder* recorder)
      : before_(file_io::SetTemporaryRecorder(recorder)) {}
  ~RecorderSet() { file_io::SetTemporaryRecorder(before_); }
  RecorderSet(const RecorderSet&) = delete;
  RecorderSet& operator=(const RecorderSet&) = delete;

 private:
  file_io::TemporaryRecorder* before_;
};

// The names of the files a table holds.
template <std::size_t N>
std::vector<std::string> HeldNames(const std::array<TemporaryTable::Slot, N>& slots) {
  std::vector<std::string> names;
  for (const TemporaryTable::Slot& slot : slots)
    if (slot.state.load() == 2) names.emplace_back(slot.name);  // 2: held, as the table keeps it
  return names;
}

// A save of the device, and the name it writes.
struct SaveCase {
  const char* name;
  const char* target;
  std::function<void(Device&)> save;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

const std::array<std::byte, 4> kStore = {std::byte{1}, std::byte{2}, std::byte{3}, std::byte{4}};

const SaveCase kSaves[] = {
    {"data_set", "SPHERE.d1",
     [](Device& device) { device.SaveMemoryImage("SPHERE.d1", kStore, 0, kStore.size()); }},
    {"palette", "MINE.PAL",
     [](Device& device) { device.SaveMemoryImage("MINE.PAL", kStore, 1, 2); }},
    {"text_file", "NOTES.TXT",
     [](Device& device) {
       device.OpenFile(1, "NOTES.TXT", FileMode::ForOutput);
       device.WriteLine(1, "written");
       device.CloseFile(1);
     }},
    {"listing", kListingFileName,
     [](Device& device) { device.files().WriteDirectoryListing("PAL"); }},
};

class DeviceTemporaryTest : public ::testing::TestWithParam<SaveCase> {};

TEST_P(DeviceTemporaryTest, TheTableHoldsItWhileItIsWritten) {
  const SaveCase& c = GetParam();
  TempFolder folder;
  folder.Write(c.target, "before");
  std::array<TemporaryTable::Slot, 4> slots;
  TemporaryTable table(slots);
  TableRecorder recorder(table);
  std::vector<std::string> held_while_written;
  std::vector<std::string> on_disk_while_written;
  WatchingRecorder watching(recorder, [&](const std::string&) {
    held_while_written = HeldNames(slots);
    on_disk_while_written = folder.Names();
  });
  const RecorderSet set(&watching);
  testing::TestHost host;
  Device device(host, folder.path());
  c.save(device);

  ASSERT_EQ(held_while_written.size(), 1u);
  EXPECT_TRUE(held_while_written.front().starts_with(file_io::kTemporaryPrefix));
  std::vector<std::string> expected_on_disk = {c.target, held_while_written.front()};
  std::sort(expected_on_disk.begin(), expected_on_disk.end());
  EXPECT_EQ(on_disk_while_written, expected_on_disk);
  EXPECT_EQ(watching.calls,
            (std::vector<std::string>{"create", std::string("rename onto ") + c.target}));
  EXPECT_EQ(HeldNames(slots), std::vector<std::string>{});
  EXPECT_EQ(folder.Names(), std::vector<std::string>{c.target});
  EXPECT_NE(TextOf(folder, c.target), "before");
}

INSTANTIATE_TEST_SUITE_P(Saves, DeviceTemporaryTest, ::testing::ValuesIn(kSaves),
                         [](const ::testing::TestParamInfo<SaveCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

// A file being written when the program ends without closing it: the table lets it go.
TEST(DeviceTemporaryTest, AnAbandonedFileLeavesTheTable) {
  TempFolder folder;
  std::array<TemporaryTable::Slot, 2> slots;
  TemporaryTable table(slots);
  TableRecorder recorder(table);
  WatchingRecorder watching(recorder, [](const std::string&) {});
  const RecorderSet set(&watching);
  testing::TestHost host;
  Device device(host, folder.path());
  device.OpenFile(1, "NOTES.TXT", FileMode::ForOutput);
  device.WriteLine(1, "never closed");
  EXPECT_EQ(HeldNames(slots).size(), 1u);
  device.files().CloseAll();
  EXPECT_EQ(watching.calls, (std::vector<std::string>{"create", "remove"}));
  EXPECT_EQ(HeldNames(slots), std::vector<std::string>{});
  EXPECT_EQ(folder.Names(), std::vector<std::string>{});
}

// A headless run, started as dotveil-headless starts, is sent the signal the moment a save's
// temporary exists: the temporary goes, the old file stays whole, and the run ends by the signal.
struct SignalledSave {
  int signal_number;
  SaveCase save;
};

void PrintTo(const SignalledSave& c, std::ostream* os) { *os << c.save.name; }

class SignalDuringSaveTest : public ::testing::TestWithParam<SignalledSave> {};

TEST_P(SignalDuringSaveTest, LeavesNoTemporaryBehind) {
  const SignalledSave& c = GetParam();
  TempFolder folder;
  folder.Write(c.save.target, "before");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);  // SIGQUIT's default action would leave a core file
    std::signal(c.signal_number, SIG_DFL);
    RemoveTemporariesOnEndingSignals();
    file_io::TemporaryRecorder* const program_recorder = file_io::SetTemporaryRecorder(nullptr);
    if (!program_recorder) _exit(100);  // the device's temporaries are not recorded
    WatchingRecorder signalling(*program_recorder,
                                [&](const std::string&) { kill(getpid(), c.signal_number); });
    file_io::SetTemporaryRecorder(&signalling);
    RunHeadlessScript("", folder.path(), [&](Device& device) {
      c.save.save(device);
      return ProgramEnd{};
    });
    _exit(101);  // not ended by the signal
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), c.signal_number);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{c.save.target});
  EXPECT_EQ(TextOf(folder, c.save.target), "before");
}

std::vector<SignalledSave> SignalledSaves() {
  std::vector<SignalledSave> cases;
  for (const int signal_number : kEndingSignals)
    for (const SaveCase& save : kSaves) cases.push_back({signal_number, save});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringSaveTest, ::testing::ValuesIn(SignalledSaves()),
                         [](const ::testing::TestParamInfo<SignalledSave>& param_info) {
                           return std::string(sigabbrev_np(param_info.param.signal_number)) + "_" +
                                  param_info.param.save.name;
                         });

}  // namespace
}  // namespace dotveil
