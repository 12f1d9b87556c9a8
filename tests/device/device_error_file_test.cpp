// A device error that concerns a file says which file, and what the program was doing with it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device/device.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace dotveil {
namespace {

// Makes file operations of the device fail in different ways and checks that each DeviceError
// carries its number, the kind of access and the file's name. The cases share one device and run
// in order, so a file opened by one can still be open in the next. A second test checks that an
// error without a file leaves both texts empty.
TEST(DeviceErrorFileTest, FileOperationsNameTheFileTheyFailedOn) {
  testing::TestHost host;
  testing::TempFolder folder;
  // Present but too short to load, which gives a different error from a missing file.
  folder.Write("SHORT.d1", std::vector<std::uint8_t>{0xFD, 0, 0, 0, 0, 100, 0, 1, 2});
  folder.Write("LIST.TXT", "one line\r\n");
  Device device(host, folder.path());
  std::vector<std::byte> store(200);
  struct Case {
    const char* what;
    std::function<void()> operation;
    int number;
    const char* doing;
    const char* file;
  };
  const Case cases[] = {
      {"loading a missing plane", [&] { device.LoadMemoryImage("SPHERE.d2", store, 0); },
       error_number::kFileNotFound, "reading", "SPHERE.d2"},
      {"loading a short image", [&] { device.LoadMemoryImage("SHORT.d1", store, 0); },
       error_number::kBadFileMode, "reading", "SHORT.d1"},
      {"saving under a bad name", [&] { device.SaveMemoryImage("a/b.PAL", store, 0, 96); },
       error_number::kBadFileName, "writing", "a/b.PAL"},
      {"opening a missing descriptor", [&] { device.OpenFile(1, "GONE.RDS", FileMode::ForInput); },
       error_number::kFileNotFound, "reading", "GONE.RDS"},
      {"writing a file opened for reading",
       [&] {
         // Opening succeeds; the write fails. It passes only the file number, so the device has to
         // remember the name, and it reports the attempted access, not the mode of opening.
         device.OpenFile(1, "LIST.TXT", FileMode::ForInput);
         device.WriteLine(1, "x");
       },
       error_number::kBadFileMode, "writing", "LIST.TXT"},
      {"reading at position 0",
       [&] {
         // Number 1 was opened by the case before and is not closed there, so this one takes
         // number 2.
         device.OpenFile(2, "LIST.TXT", FileMode::ForBytes);
         device.ReadAt(2, 0, 1);
       },
       error_number::kBadRecordNumber, "reading", "LIST.TXT"},
  };
  for (const Case& c : cases) {
    try {
      c.operation();
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.what << " succeeded";
    } catch (const DeviceError& error) {
      EXPECT_EQ(error.number(), c.number) << c.what;
      EXPECT_EQ(error.operation(), c.doing) << c.what;
      EXPECT_EQ(error.file_name(), c.file) << c.what;
    }
  }
}

TEST(DeviceErrorFileTest, ErrorsOfNoFileNameNone) {
  testing::TestHost host;
  Device device(host);
  device.SetScreenMode(ScreenMode::Graphics640x480);
  try {
    // Palette levels have six bits, 0 to 63, so 64 is the first one out of range.
    device.SetPaletteEntry(0, 64, 0, 0);
    ADD_FAILURE() << "a level of 64 was taken";
  } catch (const DeviceError& error) {
    EXPECT_EQ(error.number(), error_number::kIllegalCall);
    EXPECT_EQ(error.operation(), "");
    EXPECT_EQ(error.file_name(), "");
  }
}

}  // namespace
}  // namespace dotveil
