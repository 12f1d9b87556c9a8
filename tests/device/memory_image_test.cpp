// Memory-image files: the header and data as saved, loading into a store from a start byte, and
// files that are short, long, foreign or too large for their store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <vector>

#include "device/file_system.h"
#include "device/file_test_support.h"
#include "device/screen_test_support.h"
#include "support/temp_folder.h"
#include "support/memory_image_bytes.h"

namespace dotveil {
namespace {

using testing::ErrorNumberOf;
using testing::FileSizeLimit;
using testing::NamesIn;
using testing::TempFolder;

// Byte stores are saved to files and loaded back, and the files are checked byte by byte against a
// fixed layout: seven header bytes, then the data. The first header byte is 0xFD on saving, and
// the last two hold the data length, low byte first. Stores to be loaded into are mostly filled
// with this marker value beforehand, so a byte that loading changed can be told from one it left
// alone. Saving takes a start byte and a length, while loading takes only a start byte and gets
// the length from the header.
constexpr std::byte kUntouched{0xEE};

// A file of header id, length n, then the given data bytes.
std::vector<std::uint8_t> ImageFile(std::uint8_t id, std::uint16_t n,
                                    const std::vector<std::uint8_t>& data) {
  // The length is passed apart from the data, so a header can promise more or fewer bytes than
  // really follow it.
  return testing::MemoryImageBytes(n, data, id, 0x3412, 0x7856);
}

std::vector<std::uint8_t> Counting(std::size_t count, std::uint8_t first = 1) {
  std::vector<std::uint8_t> bytes(count);
  // Counting from 1 makes byte i hold i + 1. With the lengths used here, at most 97, no value
  // reaches the marker 0xEE, so loaded and untouched bytes cannot be confused.
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
  return bytes;
}

class MemoryImageTest : public ::testing::Test {
 protected:
  std::vector<std::byte> Store(std::size_t size) {
    return std::vector<std::byte>(size, kUntouched);
  }
  TempFolder folder_;
  FileSystem files_{folder_.path()};
};

TEST_F(MemoryImageTest, APlaneFileIsExactly64007Bytes) {
  std::vector<std::byte> plane(64000);
  // The cast keeps the low 8 bits of i * 7. As 7 is odd, all 256 values occur before the pattern
  // repeats, and data shifted by a single byte would not match.
  for (std::size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<std::byte>(i * 7);
  files_.SaveMemoryImage("cube.d1", plane, 0, plane.size());
  const std::vector<std::uint8_t> bytes = folder_.Read("cube.d1");
  ASSERT_EQ(bytes.size(), 64007u);
  EXPECT_EQ(bytes[0], 0xFD);
  // The length 64000 is 0xFA00, stored as 00 FA. With the 7 header bytes the file has 64007 bytes.
  EXPECT_EQ(bytes[5], 0x00);
  EXPECT_EQ(bytes[6], 0xFA);
  for (std::size_t i = 0; i < plane.size(); ++i)
    ASSERT_EQ(bytes[7 + i], std::to_integer<std::uint8_t>(plane[i])) << i;
}

TEST_F(MemoryImageTest, SavesFromTheStartByteAndLoadsBackToAnyStart) {
  std::vector<std::byte> store(20);
  for (std::size_t i = 0; i < store.size(); ++i) store[i] = static_cast<std::byte>(100 + i);
  // Start 4 and length 5 pick the bytes 104 to 108. The start is not recorded: header bytes 1 to 4
  // are 0, and the length follows as 5, 0.
  files_.SaveMemoryImage("part.dat", store, 4, 5);
  EXPECT_EQ(folder_.Read("part.dat"),
            (std::vector<std::uint8_t>{0xFD, 0, 0, 0, 0, 5, 0, 104, 105, 106, 107, 108}));

  std::vector<std::byte> loaded = Store(10);
  // The five bytes land at 3 to 7, chosen by this call and not by the place they were saved from.
  // Both sides of them must keep the marker.
  files_.LoadMemoryImage("PART.DAT", loaded, 3);
  const std::vector<std::byte> expected = {
      kUntouched,     kUntouched,     kUntouched,     std::byte{104}, std::byte{105},
      std::byte{106}, std::byte{107}, std::byte{108}, kUntouched,     kUntouched};
  EXPECT_EQ(loaded, expected);
}

TEST_F(MemoryImageTest, LoadsTheHeadersLengthAndLeavesTheRestOfTheStore) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    std::size_t loaded;  // bytes of the store that change, from byte 0
    // 0 stands for no error. A case can have both loaded bytes and an error, as the short file
    // shows.
    int error;
  };
  const Case cases[] = {
      {"N = 70 into 96 bytes", ImageFile(0xFD, 70, Counting(70)), 70, 0},
      {"3 bytes more than 7 + N are ignored", ImageFile(0xFD, 70, Counting(73)), 70, 0},
      {"1 byte short: the bytes there, then 54", ImageFile(0xFD, 70, Counting(69)), 69, 54},
      {"an identification other than 0xFD still loads", ImageFile(0x00, 70, Counting(70)), 70, 0},
      {"no data bytes at all", ImageFile(0xFD, 0, {}), 0, 0},
      {"too large for the store: refused, nothing written", ImageFile(0xFD, 97, Counting(97)), 0,
       54},
  };
  for (const Case& c : cases) {
    folder_.Write("image.dat", c.file);
    std::vector<std::byte> store = Store(96);
    EXPECT_EQ(ErrorNumberOf([&] { files_.LoadMemoryImage("image.dat", store, 0); }), c.error)
        << c.name;
    for (std::size_t i = 0; i < store.size(); ++i) {
      // For the file that is 1 byte short, bytes 0 to 68 hold 1 to 69, byte 69 still holds the
      // marker, and the call ends in 54. The 97-byte image does not fit into 96 bytes and is
      // refused before the first byte is stored.
      const std::byte expected = i < c.loaded ? static_cast<std::byte>(i + 1) : kUntouched;
      ASSERT_EQ(store[i], expected) << c.name << ", byte " << i;
    }
  }
}

TEST_F(MemoryImageTest, FilesShorterThanTheHeaderLeaveTheStoreUntouched) {
  const std::vector<std::uint8_t> full_header = ImageFile(0xFD, 2, {});
  // The sizes 0 to 6 cut the header at each possible place. The full 7 bytes are left out, since
  // they form a complete header.
  for (std::size_t size = 0; size < 7; ++size) {
    folder_.Write("short.dat",
                  std::vector<std::uint8_t>(full_header.begin(), full_header.begin() + size));
    std::vector<std::byte> store = Store(8);
    EXPECT_EQ(ErrorNumberOf([&] { files_.LoadMemoryImage("short.dat", store, 0); }), 54) << size;
    EXPECT_EQ(store, Store(8)) << size;
  }
}

TEST_F(MemoryImageTest, LoadingAMissingFileIs53) {
  std::vector<std::byte> store = Store(4);
  EXPECT_EQ(ErrorNumberOf([&] { files_.LoadMemoryImage("none.pal", store, 0); }), 53);
}

TEST_F(MemoryImageTest, SavingMoreThanTheStoreOrTheHeaderHoldsIsRefused) {
  std::vector<std::byte> store(70000);
  // The header's length has 16 bits, so 65535 is the largest, and 65536 is refused although the
  // store is big enough.
  EXPECT_EQ(ErrorNumberOf([&] { files_.SaveMemoryImage("a.dat", store, 0, 65536); }), 5);
  // 69990 + 11 = 70001, one byte past the store.
  EXPECT_EQ(ErrorNumberOf([&] { files_.SaveMemoryImage("a.dat", store, 69990, 11); }), 5);
  // A start beyond the end is refused even when no bytes are asked for.
  EXPECT_EQ(ErrorNumberOf([&] { files_.SaveMemoryImage("a.dat", store, 70001, 0); }), 5);
  EXPECT_FALSE(folder_.Exists("a.dat"));
  // This call meets both limits exactly: 4465 + 65535 = 70000, and 65535 is the largest length.
  files_.SaveMemoryImage("a.dat", store, 4465, 65535);
  EXPECT_EQ(folder_.Read("a.dat").size(), 7u + 65535u);
}

TEST_F(MemoryImageTest, ADiskFullIs61AndTheOldFileStaysWhole) {
  folder_.Write("cube.d1", ImageFile(0xFD, 2, {1, 2}));
  std::vector<std::byte> plane(64000);
  {
    const FileSizeLimit limit(4096);
    // The image needs 64007 bytes and the limit is 4096, so the write breaks off part way. The old
    // 9-byte file must still be whole, with no partial file beside it.
    EXPECT_EQ(ErrorNumberOf([&] { files_.SaveMemoryImage("cube.d1", plane, 0, 64000); }), 61);
  }
  EXPECT_EQ(folder_.Read("cube.d1"), ImageFile(0xFD, 2, {1, 2}));
  EXPECT_EQ(NamesIn(folder_), std::set<std::string>{"cube.d1"});
}

TEST_F(MemoryImageTest, SavingIntoAReadOnlyFolderIs75) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop the superuser";
  // Without the write bit no new file can be made in the folder; the execute bit is kept so that
  // names in it can still be looked up.
  std::filesystem::permissions(
      folder_.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  std::vector<std::byte> store(96);
  EXPECT_EQ(ErrorNumberOf([&] { files_.SaveMemoryImage("x.pal", store, 0, 96); }), 75);
}

TEST_F(MemoryImageTest, BadNamesAndMissingFoldersAreRefused) {
  std::vector<std::byte> store(4);
  EXPECT_EQ(ErrorNumberOf([&] { files_.SaveMemoryImage("../x.pal", store, 0, 4); }), 64);
  EXPECT_EQ(ErrorNumberOf([&] { files_.LoadMemoryImage("a?.pal", store, 0); }), 64);
  // A missing folder gives 76 for loading too, unlike a missing file in an existing folder, which
  // gives 53.
  FileSystem gone(folder_ / "no such folder");
  EXPECT_EQ(ErrorNumberOf([&] { gone.SaveMemoryImage("x.pal", store, 0, 4); }), 76);
  EXPECT_EQ(ErrorNumberOf([&] { gone.LoadMemoryImage("x.pal", store, 0); }), 76);
}

}  // namespace
}  // namespace dotveil
