// Files that cannot be written: a full disk (error 61) and a folder that may not be written
// (error 75). The program ends with its messages, and no file that was cut short ever stands
// under its name: a failed save leaves neither a file of that name (or the old file, whole) nor
// a temporary file behind. The full disk is a small tmpfs mounted for the test, the read-only
// folder a tmpfs remounted read-only (or, for a user other than root, a folder without write
// permission); where neither can be had the tests are skipped with a message.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/error_handler.h"
#include "app/program.h"
#include "device/device.h"
#include "device/file_io.h"
#include "hosts/headless/headless_driver.h"
#include "support/error_number_of.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace dotveil {
namespace {

namespace fs = std::filesystem;
using testing::ProgramDataDir;
using testing::TempFolder;
using testing::TestHost;

constexpr std::size_t kPageBytes = 4096;

// A tmpfs of a given size mounted on a fresh folder, unmounted when it goes.
class SmallDisk {
 public:
  explicit SmallDisk(std::size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes);
    if (mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, options.c_str()) == 0)
      mounted_ = true;
    else
      why_not_ = std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_) umount2(folder_.path().c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why_not() const { return why_not_; }
  const fs::path& path() const { return folder_.path(); }
  fs::path operator/(std::string_view name) const { return folder_ / name; }

  // Fills the disk with a filler file until about `left` bytes are free.
  void FillLeaving(std::size_t left) const {
    WriteFile("reserve", std::string(left, 'r'));
    std::ofstream filler(folder_ / "filler", std::ios::binary);
    const std::string page(kPageBytes, 'f');
    while (filler.write(page.data(), static_cast<std::streamsize>(page.size())) && filler.flush()) {
    }
    filler.close();
    fs::remove(folder_ / "reserve");
  }
  void WriteFile(std::string_view name, std::string_view bytes) const {
    std::ofstream out(folder_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  bool MakeReadOnly() const {
    return mount("tmpfs", folder_.path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  void CopyIn(const fs::path& from) const { fs::copy_file(from, folder_.path() / from.filename()); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  bool HoldsTemporaryFile() const {
    const std::vector<std::string> names = Names();
    return std::any_of(names.begin(), names.end(), [](const std::string& name) {
      return name.starts_with(file_io::kTemporaryPrefix);
    });
  }

 private:
  TempFolder folder_;
  bool mounted_ = false;
  std::string why_not_;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

#define REQUIRE_MOUNTED(disk) \
  if (!(disk).mounted()) GTEST_SKIP() << "no tmpfs can be mounted here: " << (disk).why_not()

TEST(WriteFaultTest, ASaveOnAFullDiskLeavesNoFileUnderItsName) {
  SmallDisk disk(64 * 1024);
  REQUIRE_MOUNTED(disk);
  const std::string old_plane(64007, 'o');
  disk.WriteFile("OLD.d1", old_plane);
  disk.FillLeaving(2 * kPageBytes);
  TestHost host;
  Device device(host, disk.path());
  std::vector<std::byte> plane(64000, std::byte{7});

  EXPECT_EQ(
      testing::ErrorNumberOf([&] { device.SaveMemoryImage("NEW.d1", plane, 0, plane.size()); }),
      error_number::kDiskFull);
  EXPECT_FALSE(fs::exists(disk / "NEW.d1"));
  // Replacing a file: the old one stays, whole.
  EXPECT_EQ(
      testing::ErrorNumberOf([&] { device.SaveMemoryImage("OLD.d1", plane, 0, plane.size()); }),
      error_number::kDiskFull);
  EXPECT_EQ(ReadText(disk / "OLD.d1"), old_plane);
  EXPECT_FALSE(disk.HoldsTemporaryFile());
  EXPECT_EQ(disk.Names(), (std::vector<std::string>{"OLD.d1", "filler"}));
}

TEST(WriteFaultTest, ATextFileOnAFullDiskIsNeverCutShortUnderItsName) {
  SmallDisk disk(64 * 1024);
  REQUIRE_MOUNTED(disk);
  disk.FillLeaving(2 * kPageBytes);
  TestHost host;
  Device device(host, disk.path());
  const int error = testing::ErrorNumberOf([&] {
    device.OpenFile(1, "LONG.RDS", FileMode::ForOutput);
    for (int line = 0; line < 20; ++line) device.WriteLine(1, std::string(4000, 'd'));
    device.CloseFile(1);
  });
  EXPECT_EQ(error, error_number::kDiskFull);
  device.files().CloseAll();
  EXPECT_FALSE(fs::exists(disk / "LONG.RDS"));
  EXPECT_FALSE(disk.HoldsTemporaryFile());
}

TEST(WriteFaultTest, AnImportOntoAFullDiskEndsTheProgramWithItsMessages) {
  SmallDisk disk(256 * 1024);
  REQUIRE_MOUNTED(disk);
  for (const char* name : {"dotveil.dat", "vis.dat", "dotpat.dat", "circpat.dat", "squrpat.dat"})
    disk.CopyIn(ProgramDataDir() / name);
  disk.CopyIn(ProgramDataDir() / "samples" / "LETTERS.PCX");
  // Room for the listing, none for a depth plane.
  disk.FillLeaving(4 * kPageBytes);
  const HeadlessResult result =
      RunHeadlessScript("key Enter\nkey Enter\nkey Enter\n", disk.path(), RunProgram);
  EXPECT_EQ(result.out, "end: error 61\n");
  EXPECT_NE(result.err.find(std::string(kErrorRowStart) + NumberText(61) + kErrorRowEnd),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find(kContactRow), std::string::npos) << result.err;
  EXPECT_EQ(result.exit_code, kExitProgramError);
  // The listing was written; the first depth plane was not.
  EXPECT_TRUE(fs::exists(disk / "temp.tmp"));
  EXPECT_FALSE(fs::exists(disk / "LETTERS.d1"));
  EXPECT_FALSE(fs::exists(disk / "LETTERS.RDS"));
  EXPECT_FALSE(disk.HoldsTemporaryFile());
}

// A folder that may not be written: a tmpfs remounted read-only for root (whom permissions do
// not stop), a folder without write permission for anyone else.
class ReadOnlyFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!disk_.mounted() && geteuid() == 0)
      GTEST_SKIP() << "root ignores permissions and no tmpfs can be mounted: " << disk_.why_not();
    disk_.WriteFile("OLD.PAL", std::string(103, 'p'));
    for (const char* name : {"dotveil.dat", "vis.dat", "dotpat.dat", "circpat.dat", "squrpat.dat"})
      disk_.CopyIn(ProgramDataDir() / name);
    disk_.CopyIn(ProgramDataDir() / "samples" / "LETTERS.PCX");
    before_ = disk_.Names();
    if (geteuid() == 0) {
      if (!disk_.MakeReadOnly()) GTEST_SKIP() << "the tmpfs cannot be made read-only";
    } else {
      fs::permissions(disk_.path(),
                      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    }
  }
  SmallDisk disk_{256 * 1024};
  std::vector<std::string> before_;
};

TEST_F(ReadOnlyFolderTest, SavesAreDeniedAndChangeNothing) {
  TestHost host;
  Device device(host, disk_.path());
  std::vector<std::byte> table(96, std::byte{1});
  EXPECT_EQ(
      testing::ErrorNumberOf([&] { device.SaveMemoryImage("NEW.PAL", table, 0, table.size()); }),
      error_number::kAccessDenied);
  EXPECT_EQ(
      testing::ErrorNumberOf([&] { device.SaveMemoryImage("OLD.PAL", table, 0, table.size()); }),
      error_number::kAccessDenied);
  EXPECT_EQ(testing::ErrorNumberOf([&] { device.OpenFile(1, "NEW.RDS", FileMode::ForOutput); }),
            error_number::kAccessDenied);
  EXPECT_EQ(ReadText(disk_ / "OLD.PAL"), std::string(103, 'p'));
  EXPECT_EQ(disk_.Names(), before_);
}

TEST_F(ReadOnlyFolderTest, TheProgramEndsWithItsMessagesWhenItCannotWrite) {
  // Process a PCX File: the listing of the folder cannot be written.
  const HeadlessResult result =
      RunHeadlessScript("key Enter\nkey Enter\nkey Enter\n", disk_.path(), RunProgram);
  EXPECT_EQ(result.out, "end: error 75\n");
  EXPECT_NE(result.err.find(std::string(kErrorRowStart) + NumberText(75) + kErrorRowEnd),
            std::string::npos)
      << result.err;
  EXPECT_EQ(result.exit_code, kExitProgramError);
  EXPECT_EQ(disk_.Names(), before_);
}

}  // namespace
}  // namespace dotveil
