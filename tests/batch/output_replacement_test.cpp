// How an output takes its name, watched through the system calls the program makes: the test
// puts its own openat, fsync, close, fclose, rename and renameat in front of the C library's (the
// program's calls resolve to this executable's first) and records them while a test asks. An output
// is whole on disk, synced and closed before it is renamed onto its name; and whatever is planted
// under the name of the temporary file, just before the program makes it, is never written
// through: the program moves on to another name.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "batch/batch_fixture.h"
#include "pictures/png_fixture.h"
#include "pictures/frame_png.h"
#include "support/temp_folder.h"

namespace dotveil::testing {
namespace {

namespace fs = std::filesystem;

enum class Call { Sync, Close, Rename };

struct Recorded {
  Call call;
  std::string path;         // the file synced or closed, or the one renamed
  std::string new_path;     // of a rename
  long long size = -1;      // of the file then
  bool still_open = false;  // of a rename: some descriptor of the process is open on path
};

// What planting does to a name the program is about to create: a link to a file outside, a link
// to a missing place outside, a file of the user's.
enum class Plant { LinkToAFile, DanglingLink, UsersFile };

struct Watch {
  std::recursive_mutex lock;
  bool recording = false;
  std::string folder;  // where files are watched, canonical
  std::vector<Recorded> calls;
  std::vector<Plant> plants;  // still to plant, one per file the program creates there
  std::vector<std::string> planted;
  std::string victim;   // the file outside that links lead to
  std::string missing;  // the place outside a dangling link leads to
  bool inside = false;  // in the test's own calls
};

Watch& TheWatch() {
  static Watch watch;
  return watch;
}

template <class Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

std::string PathOfDescriptor(int fd) {
  std::error_code error;
  const fs::path path = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
  return error ? std::string() : path.string();
}

long long SizeOf(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? static_cast<long long>(status.st_size) : -1;
}

bool OpenAnywhere(const std::string& path) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd", error)) {
    std::error_code link_error;
    if (fs::read_symlink(entry.path(), link_error).string() == path) return true;
  }
  return false;
}

bool Watched(const std::string& path) {
  Watch& watch = TheWatch();
  return watch.recording && !watch.inside && !path.empty() &&
         fs::path(path).parent_path().string() == watch.folder;
}

void RecordOnDescriptor(Call call, int fd) {
  Watch& watch = TheWatch();
  const std::lock_guard<std::recursive_mutex> hold(watch.lock);
  if (!watch.recording || watch.inside) return;
  const std::string path = PathOfDescriptor(fd);
  if (Watched(path)) watch.calls.push_back({call, path, "", SizeOf(path), false});
}

// Plants the next thing asked for at dirfd/name, which the program is about to create.
void PlantAt(int dirfd, const char* name) {
  Watch& watch = TheWatch();
  const std::lock_guard<std::recursive_mutex> hold(watch.lock);
  if (!watch.recording || watch.inside || watch.plants.empty()) return;
  watch.inside = true;
  const std::string folder =
      dirfd == AT_FDCWD ? fs::current_path().string() : PathOfDescriptor(dirfd);
  const fs::path full = fs::path(folder) / name;
  if (full.parent_path().string() == watch.folder) {
    const Plant plant = watch.plants.front();
    watch.plants.erase(watch.plants.begin());
    if (plant == Plant::LinkToAFile) symlink(watch.victim.c_str(), full.c_str());
    if (plant == Plant::DanglingLink) symlink(watch.missing.c_str(), full.c_str());
    if (plant == Plant::UsersFile) {
      std::FILE* file = std::fopen(full.c_str(), "wb");
      if (file) {
        std::fputs("the user's", file);
        std::fclose(file);
      }
    }
    watch.planted.push_back(full.filename().string());
  }
  watch.inside = false;
}

}  // namespace
}  // namespace dotveil::testing

using dotveil::testing::Call;
using dotveil::testing::TheWatch;

extern "C" int fsync(int fd) {
  dotveil::testing::RecordOnDescriptor(Call::Sync, fd);
  return dotveil::testing::Real<int (*)(int)>("fsync")(fd);
}

extern "C" int close(int fd) {
  dotveil::testing::RecordOnDescriptor(Call::Close, fd);
  return dotveil::testing::Real<int (*)(int)>("close")(fd);
}

extern "C" int fclose(std::FILE* file) {
  if (file) dotveil::testing::RecordOnDescriptor(Call::Close, fileno(file));
  return dotveil::testing::Real<int (*)(std::FILE*)>("fclose")(file);
}

namespace dotveil::testing {
namespace {

// A path named relative to a descriptor of a folder (AT_FDCWD: the current folder), made whole.
std::string PathAt(int dirfd, const char* path) {
  if (path[0] == '/') return path;
  const std::string folder =
      dirfd == AT_FDCWD ? fs::current_path().string() : PathOfDescriptor(dirfd);
  return (fs::path(folder) / path).string();
}

void RecordRename(const std::string& old_path, const std::string& new_path) {
  Watch& watch = TheWatch();
  const std::lock_guard<std::recursive_mutex> hold(watch.lock);
  if (!watch.recording || watch.inside) return;
  watch.inside = true;
  if (fs::path(old_path).parent_path().string() == watch.folder)
    watch.calls.push_back(
        {Call::Rename, old_path, new_path, SizeOf(old_path), OpenAnywhere(old_path)});
  watch.inside = false;
}

}  // namespace
}  // namespace dotveil::testing

extern "C" int rename(const char* old_path, const char* new_path) {
  dotveil::testing::RecordRename(dotveil::testing::PathAt(AT_FDCWD, old_path),
                                 dotveil::testing::PathAt(AT_FDCWD, new_path));
  return dotveil::testing::Real<int (*)(const char*, const char*)>("rename")(old_path, new_path);
}

extern "C" int renameat(int old_dirfd, const char* old_path, int new_dirfd, const char* new_path) {
  dotveil::testing::RecordRename(dotveil::testing::PathAt(old_dirfd, old_path),
                                 dotveil::testing::PathAt(new_dirfd, new_path));
  return dotveil::testing::Real<int (*)(int, const char*, int, const char*)>("renameat")(
      old_dirfd, old_path, new_dirfd, new_path);
}

extern "C" int openat(int dirfd, const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | __O_TMPFILE)) {
    va_list arguments;
    va_start(arguments, flags);
    mode = static_cast<mode_t>(va_arg(arguments, int));
    va_end(arguments);
  }
  if (flags & O_CREAT) dotveil::testing::PlantAt(dirfd, path);
  return dotveil::testing::Real<int (*)(int, const char*, int, ...)>("openat")(dirfd, path, flags,
                                                                               mode);
}

namespace dotveil::testing {
namespace {

const std::vector<std::uint8_t> kPixels = {1, 0, 1, 1};
const std::vector<Rgb6> kPalette = {Rgb6{}, Rgb6{63, 63, 63}};
const Frame kFrame{2, 2, kPixels, kPalette};

struct WriterCase {
  const char* name;
  // Writes folder/out.png.
  std::function<void(const TempFolder& folder)> write;
};

void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

const std::vector<WriterCase> kWriters = {
    {"frame_png", [](const TempFolder& folder) { WriteFramePng(kFrame, folder / "out.png"); }},
    {"render_classic",
     [](const TempFolder& folder) {
       ASSERT_EQ(RunCli({(folder / "map.png").string(), "-o", (folder / "out.png").string(),
                         "--clock", "10:00:00.00"})
                     .status,
                 0);
     }},
    {"render_linked",
     [](const TempFolder& folder) {
       ASSERT_EQ(RunCli({(folder / "map.png").string(), "-o", (folder / "out.png").string(),
                         "--method", "sirds"})
                     .status,
                 0);
     }},
};

void WriteMap(const TempFolder& folder) {
  WritePng(folder / "map.png", {320, 200, PNG_COLOR_TYPE_GRAY, 8, false, 0,
                                [](int x, int y, int) { return DomeDepth(x, y) * 17; }});
}

// Records the watched calls while a writer runs in a fresh folder holding a map; plants what is
// asked.
class Watching {
 public:
  Watching(const TempFolder& folder, const TempFolder& outside, std::vector<Plant> plants) {
    WriteMap(folder);
    outside.Write("victim", "kept as it is");
    Watch& watch = TheWatch();
    const std::lock_guard<std::recursive_mutex> hold(watch.lock);
    watch.folder = fs::canonical(folder.path()).string();
    watch.victim = (outside / "victim").string();
    watch.missing = (outside / "made").string();
    watch.calls.clear();
    watch.planted.clear();
    watch.plants = std::move(plants);
    watch.recording = true;
  }
  ~Watching() {
    Watch& watch = TheWatch();
    const std::lock_guard<std::recursive_mutex> hold(watch.lock);
    watch.recording = false;
  }
};

class OutputOrderTest : public ::testing::TestWithParam<WriterCase> {};

TEST_P(OutputOrderTest, IsWholeSyncedAndClosedBeforeItTakesItsName) {
  TempFolder folder;
  TempFolder outside;
  {
    Watching watching(folder, outside, {});
    GetParam().write(folder);
  }
  const std::vector<Recorded> calls = TheWatch().calls;
  const std::string output = (fs::canonical(folder.path()) / "out.png").string();
  const long long size = SizeOf(output);
  ASSERT_GT(size, 0);
  std::size_t renamed = calls.size();
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (calls[i].call == Call::Rename && calls[i].new_path == output) renamed = i;
  ASSERT_LT(renamed, calls.size()) << "the output was not renamed onto its name";
  const Recorded& rename_call = calls[renamed];
  EXPECT_EQ(rename_call.size, size) << "the file was not whole when it took its name";
  EXPECT_FALSE(rename_call.still_open) << "the file was still open when it took its name";
  std::size_t synced = calls.size();
  for (std::size_t i = 0; i < renamed; ++i)
    if (calls[i].call == Call::Sync && calls[i].path == rename_call.path && calls[i].size == size)
      synced = i;
  ASSERT_LT(synced, renamed) << "the whole file was not synced before it took its name";
  bool closed_after_sync = false;
  for (std::size_t i = synced + 1; i < renamed; ++i)
    closed_after_sync =
        closed_after_sync || (calls[i].call == Call::Close && calls[i].path == rename_call.path);
  EXPECT_TRUE(closed_after_sync) << "the file was not closed between its sync and its rename";
}

INSTANTIATE_TEST_SUITE_P(Writers, OutputOrderTest, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<WriterCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

class PlantedTemporaryNameTest : public ::testing::TestWithParam<WriterCase> {};

TEST_P(PlantedTemporaryNameTest, IsNeverWrittenThrough) {
  TempFolder folder;
  TempFolder outside;
  TempFolder expected;
  WriteMap(expected);
  GetParam().write(expected);  // the same picture, written with nothing planted
  {
    Watching watching(folder, outside, {Plant::LinkToAFile, Plant::DanglingLink, Plant::UsersFile});
    GetParam().write(folder);
  }
  if (std::string(GetParam().name) != "render_linked") {  // a linked picture's seed is random
    EXPECT_EQ(folder.Read("out.png"), expected.Read("out.png"));
  }
  EXPECT_EQ(outside.Read("victim"), std::vector<std::uint8_t>({'k', 'e', 'p', 't', ' ', 'a', 's',
                                                               ' ', 'i', 't', ' ', 'i', 's'}));
  EXPECT_FALSE(outside.Exists("made"));
  const std::vector<std::string> planted = TheWatch().planted;
  ASSERT_EQ(planted.size(), 3u) << "the program made no file of a new name to plant at";
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / planted[0])));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / planted[1])));
  const std::vector<std::uint8_t> users = folder.Read(planted[2]);
  EXPECT_EQ(std::string(users.begin(), users.end()), "the user's");
}

INSTANTIATE_TEST_SUITE_P(Writers, PlantedTemporaryNameTest, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<WriterCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace dotveil::testing
