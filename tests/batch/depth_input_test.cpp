// Depth inputs: a data set and its plane files, a PCX picture read as the import reads it without
// a file written beside it, and the messages for inputs that cannot be read.
#include "inputs/depth_input.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <iostream>

#include "batch/batch_fixture.h"
#include "pictures/png_fixture.h"
#include "depth/data_set_files.h"
#include "inputs/depth_field_input.h"
#include "files/input_error.h"
#include "pictures/texture_input.h"
#include "device/file_test_support.h"
#include "support/temp_folder.h"

namespace dotveil::testing {
namespace {

void ExpectSamePlanes(const DepthPlanes& got, const DepthPlanes& want) {
  for (int r = 0; r < kPlaneRows; ++r)
    for (int x = 0; x < kPlaneColumns; ++x) {
      ASSERT_EQ(got.plane1.at(x, r), want.plane1.at(x, r)) << "plane 1 " << x << "," << r;
      ASSERT_EQ(got.plane2.at(x, r), want.plane2.at(x, r)) << "plane 2 " << x << "," << r;
    }
}

std::string FailureOf(const std::filesystem::path& input) {
  try {
    LoadDepthInput(input);
  } catch (const InputError& failure) {
    return failure.what();
  }
  return "read";
}

TEST(DepthInputTest, DataSetInAnotherFolderLoadsItsPlanes) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "sets");
  WriteDomeDataSet(folder / "sets", "DOME");
  ExpectSamePlanes(LoadDepthInput(folder / "sets" / "DOME.RDS"), PlanesOfPicture(DomePicture()));
}

TEST(DepthInputTest, PcxPictureReadsAsTheImportWithNothingWrittenBesideIt) {
  TempFolder folder;
  TempFolder temporary;
  // Values 0 to 15, and one single-byte 100, which the import keeps as it is.
  const auto value = [](int x, int y) { return x == 7 && y == 150 ? 100 : (x / 3 + y) % 16; };
  folder.Write("WAVES.PCX", PcxOf(value));
  DepthPicture picture;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) picture.at(x, y) = static_cast<std::int16_t>(value(x, y));

  const char* saved_tmpdir = std::getenv("TMPDIR");
  const std::string previous = saved_tmpdir ? saved_tmpdir : "";
  setenv("TMPDIR", temporary.path().c_str(), 1);
  const DepthPlanes planes = LoadDepthInput(folder / "WAVES.PCX");
  if (saved_tmpdir)
    setenv("TMPDIR", previous.c_str(), 1);
  else
    unsetenv("TMPDIR");

  ExpectSamePlanes(planes, PlanesOfPicture(picture));
  EXPECT_EQ(planes.plane2.at(7, 49), 100);
  EXPECT_EQ(FolderListing(folder.path()), std::vector<std::string>{"WAVES.PCX"});
  EXPECT_TRUE(FolderListing(temporary.path()).empty());  // the private folder is gone
}

// The picture is read where it lies, as far as its points need: a picture of a gigabyte (sparse
// here: the picture, then zero bytes) is read even where no file may grow past a megabyte, as
// on a small temporary folder, and a name the program's own file names could not hold is read
// all the same.
TEST(DepthInputTest, PcxPictureIsReadInPlace) {
  TempFolder folder;
  const auto value = [](int x, int y) { return (x + 2 * y) % 16; };
  const std::string name = "two words, [one] picture.Pcx";
  folder.Write(name, PcxOf(value));
  std::filesystem::resize_file(folder / name, std::uintmax_t{1} << 30);
  DepthPicture picture;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) picture.at(x, y) = static_cast<std::int16_t>(value(x, y));
  std::string failure;
  DepthPlanes planes;
  {
    const FileSizeLimit small_disk(1 << 20);
    try {
      planes = LoadDepthInput(folder / name);
    } catch (const InputError& error) {
      failure = error.what();
    }
  }
  ASSERT_EQ(failure, "");
  ExpectSamePlanes(planes, PlanesOfPicture(picture));
  EXPECT_EQ(FolderListing(folder.path()), std::vector<std::string>{name});
}

TEST(DepthInputTest, UnreadableInputsSayWhy) {
  TempFolder folder;
  WriteDomeDataSet(folder.path(), "NOTWO");
  std::filesystem::remove(folder / "NOTWO.d2");
  WriteDomeDataSet(folder.path(), "NOONE");
  std::filesystem::remove(folder / "NOONE.d1");
  WriteDomeDataSet(folder.path(), "SHORT");
  std::vector<std::uint8_t> plane = folder.Read("SHORT.d2");
  plane.resize(1000);
  folder.Write("SHORT.d2", plane);
  folder.Write("ONELINE.RDS", "Only a description\r\n");
  folder.Write("ESCAPE.RDS", "Up\r\n../ESCAPE.d1\r\n../ESCAPE.d2\r\nx\r\ny\r\n");
  folder.Write("NOTES.TXT", "notes");
  folder.Write("EMPTY.jpg", "");
  folder.Write("TEXT.jpeg", "no picture here");

  const std::pair<const char*, const char*> cases[] = {
      {"NOTWO.RDS", "plane file NOTWO.d2 not found (error 53)"},
      {"NOONE.RDS", "plane file NOONE.d1 not found (error 53)"},
      {"SHORT.RDS",
       "plane file SHORT.d2 is not a memory-image file or is shorter than its header says "
       "(error 54)"},
      {"ONELINE.RDS", "the descriptor names no plane 2 file"},
      {"ESCAPE.RDS", "plane file ../ESCAPE.d2 has a name that cannot be opened (error 64)"},
      {"MISSING.RDS", "no such file"},
      {"MISSING.PCX", "no such file"},
      {"NOTES.TXT",
       "not a depth input: give a data set NAME.RDS, a PCX picture NAME.PCX, a PNG depth map "
       "NAME.png, a JPEG depth map NAME.jpg or a 3-D model (.obj, .stl, .ply, .gltf, .glb, "
       ".3mf, .off)"},
      {"EMPTY.jpg", "the file is empty"},
      {"TEXT.jpeg", "cannot read the JPEG: Not a JPEG file: starts with 0x6e 0x6f"},
  };
  for (const auto& [name, reason] : cases) EXPECT_EQ(FailureOf(folder / name), reason) << name;
  // Reading a PCX name that does not exist made no file of that name.
  EXPECT_FALSE(folder.Exists("MISSING.PCX"));
}

// A named pipe, a device or a socket given as an input is refused at once; opening a pipe to
// read would wait for a writer forever. Each case runs in a child process with an alarm, so
// that waiting fails the test instead of holding it.
TEST(DepthInputTest, NonRegularInputsAreRefusedAtOnce) {
  TempFolder folder;
  for (const char* name : {"PIPE.PCX", "PIPE.png", "PIPE.RDS", "PIPE.jpg"})
    ASSERT_EQ(mkfifo((folder / name).c_str(), 0600), 0);
  // A character device read as a PNG map (through a link of that name): refused too, not read
  // until it ends.
  std::filesystem::create_symlink("/dev/zero", folder / "ZERO.png");
  const std::pair<const char*, std::function<void()>> reads[] = {
      {"PIPE.PCX", [&] { LoadDepthInput(folder / "PIPE.PCX"); }},
      {"PIPE.png", [&] { LoadDepthInput(folder / "PIPE.png"); }},
      {"PIPE.RDS", [&] { LoadDepthInput(folder / "PIPE.RDS"); }},
      {"ZERO.png", [&] { LoadDepthInput(folder / "ZERO.png"); }},
      // The linked drawing's inputs: a JPEG map and a texture.
      {"PIPE.jpg as a linked input", [&] { LoadLinkedDepthInput(folder / "PIPE.jpg"); }},
      {"PIPE.png as a texture", [&] { ReadTexture(folder / "PIPE.png"); }},
  };
  const std::string refusal = "is not a regular file \\(a named pipe, a device or a socket\\)";
  for (const auto& [name, read] : reads) {
    SCOPED_TRACE(name);
    EXPECT_EXIT(
        {
          alarm(kSecondsToAnswer);
          try {
            read();
          } catch (const InputError& failure) {
            std::cerr << failure.what();
          }
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^" + refusal + "$");
  }
}

TEST(DepthInputTest, KindFollowsTheExtensionInAnyCase) {
  EXPECT_EQ(KindOfDepthInput("a/SET.rds"), DepthInputKind::DataSet);
  EXPECT_EQ(KindOfDepthInput("pic.Pcx"), DepthInputKind::PcxPicture);
  EXPECT_EQ(KindOfDepthInput("map.PNG"), DepthInputKind::PngDepthMap);
  EXPECT_EQ(KindOfDepthInput("map.JPG"), DepthInputKind::JpegDepthMap);
  EXPECT_EQ(KindOfDepthInput("map.jpeg"), DepthInputKind::JpegDepthMap);
  EXPECT_EQ(KindOfDepthInput("png"), DepthInputKind::Unknown);
}

}  // namespace
}  // namespace dotveil::testing
