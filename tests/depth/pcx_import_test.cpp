// Importing a PCX depth picture as a data set, end to end through the device: the chooser, the
// picture, the capture into two plane files, the description and the descriptor.
#include "depth/pcx_import.h"

#include <cstdlib>
#include <string>

#include "../tools/samplegen/pcx_encoder.h"
#include "depth/data_set_files.h"
#include "depth/data_set_loader.h"
#include "depth/pcx_reader.h"
#include "depth_fixture.h"

namespace dotveil {
namespace {

// Each row its own level, repeating every 14 rows, except row 100, the only one at level 15.
samplegen::DepthPicture RowPicture() {
  samplegen::DepthPicture picture;
  // The levels outside row 100 run from 0 to 13 and rise by one every 40 columns: at (80, 13) the
  // level is (13 + 2) % 14 = 1. A 15 in a plane file can therefore come only from row 100.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      picture.at(x, y) = static_cast<std::uint8_t>(y == 100 ? 15 : (y + x / 40) % 14);
  return picture;
}

// Plays the whole dialogue of ProcessPcxFile: Enter takes the first picture listed, then the
// description is typed and ended with Enter. The picture has to be in the folder before Import is
// called.
class PcxImportTest : public DepthTest {
 protected:
  PcxImportTest() { state_.data_set.file_name = kNotLoaded; }

  void Import(const std::string& description) {
    host_.QueueKey(CharKey(key_char::kEnter));
    host_.QueueText(description);
    host_.QueueKey(CharKey(key_char::kEnter));
    ProcessPcxFile(device_, state_.data_set, state_.end_of_file);
  }
};

TEST_F(PcxImportTest, PictureBecomesACurrentDataSet) {
  const samplegen::DepthPicture picture = RowPicture();
  WriteFile("PICTURE.PCX", samplegen::EncodePcx(picture));
  Import("Test scene");

  EXPECT_EQ(state_.data_set.file_name, "PICTURE.RDS");
  EXPECT_EQ(state_.data_set.description, "Test scene");
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(state_.data_set.plane_names[k], "PICTURE.d" + std::to_string(k + 1));
  // The description comes first, then four plane names, each line ended by CR and LF. All four are
  // named although only two planes are written.
  const std::string descriptor =
      "Test scene\r\nPICTURE.d1\r\nPICTURE.d2\r\nPICTURE.d3\r\nPICTURE.d4\r\n";
  EXPECT_EQ(folder_.Read("PICTURE.RDS"),
            std::vector<std::uint8_t>(descriptor.begin(), descriptor.end()));
  EXPECT_FALSE(folder_.Exists("PICTURE.d3"));
  EXPECT_FALSE(folder_.Exists("PICTURE.d4"));

  const std::vector<std::uint8_t> upper = folder_.Read("PICTURE.d1");
  const std::vector<std::uint8_t> lower = folder_.Read("PICTURE.d2");
  // 7 bytes before the data and 320 x 100 values of 2 bytes each: 7 + 64000.
  ASSERT_EQ(upper.size(), 64007u);
  ASSERT_EQ(lower.size(), 64007u);
  for (int row = 0; row < 100; ++row)
    for (int column = 0; column < 320; ++column) {
      ASSERT_EQ(PlaneFileValue(upper, column, row), picture.at(column, row))
          << column << "," << row;
      // Plane 2 holds picture rows 101..199 and, in its last row, picture row 99 again.
      const int picture_row = row < 99 ? 101 + row : 99;
      // Row 0 of the lower plane is picture row 101, row 98 is row 199, and row 99 is row 99.
      ASSERT_EQ(PlaneFileValue(lower, column, row), picture.at(column, picture_row))
          << column << "," << row;
      ASSERT_NE(PlaneFileValue(upper, column, row), 15);  // row 100 left no trace
      ASSERT_NE(PlaneFileValue(lower, column, row), 15);
    }

  // The question is asked on a graphics screen, after the picture has been captured and its mode
  // left.
  ASSERT_EQ(device_.screen().mode(), ScreenMode::Graphics640x480);
  EXPECT_EQ(RowText(4, 1, 44), "Type a description (Only up to 35 letters) :");
  EXPECT_EQ(RowText(7, 1, 10), "Test scene");

  // Shown again, the picture's row 99 stands in screen rows 99 and 199.
  host_.QueueKey(CharKey('q'));
  ShowDataSetPicture(device_, state_.data_set);
  for (int x = 0; x < 320; ++x) {
    ASSERT_EQ(Pixel(x, 99), picture.at(x, 99)) << x;
    // The lower plane starts at screen row 100, so its last row lands on 199.
    ASSERT_EQ(Pixel(x, 199), picture.at(x, 99)) << x;
  }
}

TEST_F(PcxImportTest, CaptureBlanksTheScreen) {
  WriteFile("PICTURE.PCX", samplegen::EncodePcx(RowPicture()));
  ShowPcxPicture(device_, "PICTURE.PCX");
  // Level (1 + 0) % 14 = 1 proves the picture is on the screen; without it the check for black
  // below could pass on a screen that was never drawn.
  ASSERT_EQ(Pixel(0, 1), 1);
  // The planes are read from the screen, not from the PCX file, so the picture must be shown
  // first.
  CaptureDepthPlanes(device_, "PICTURE.d1", "PICTURE.d2");
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) ASSERT_EQ(Pixel(x, y), 0) << x << "," << y;
  EXPECT_TRUE(folder_.Exists("PICTURE.d1"));
  EXPECT_TRUE(folder_.Exists("PICTURE.d2"));
}

TEST_F(PcxImportTest, DescriptionIsCutTo35OrLeftEmpty) {
  struct Case {
    std::string typed;
    std::string stored;
  };
  const std::string fifty = "A description of exactly fifty letters and no more";
  // The last case types quotation marks round a text with a comma: the marks are dropped and the
  // comma is kept.
  const std::vector<Case> cases = {
      {fifty, fifty.substr(0, 35)}, {"", ""}, {"\"Hills, far away\"", "Hills, far away"}};
  WriteFile("PICTURE.PCX", samplegen::EncodePcx(RowPicture()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Import(c.typed);
    EXPECT_EQ(state_.data_set.description, c.stored);
    DataSet read;
    // Reads the descriptor back from disk, so the file and the state in memory are both held to
    // the same text.
    ReadDataSetDescriptor(device_, "PICTURE.RDS", read);
    EXPECT_EQ(read.description, c.stored);
    EXPECT_EQ(read.plane_names[1], "PICTURE.d2");
  }
}

TEST_F(PcxImportTest, ReplacesAnExistingDataSet) {
  WriteFile("PICTURE.PCX", samplegen::EncodePcx(RowPicture()));
  // The old descriptor has a single line and the old plane ten bytes, so leftovers of either would
  // show in the size or the description.
  WriteFile("PICTURE.RDS", std::string("Old\r\n"));
  WriteFile("PICTURE.d1", std::string(10, 'x'));
  Import("New");
  EXPECT_EQ(folder_.Read("PICTURE.d1").size(), 64007u);
  DataSet read;
  ReadDataSetDescriptor(device_, "PICTURE.RDS", read);
  EXPECT_EQ(read.description, "New");
}

TEST_F(PcxImportTest, NoPictureLeavesTheStateAsItWas) {
  // One key for the message and none for a description: the import must stop before it asks for
  // one.
  host_.QueueKey(CharKey('x'));
  ProcessPcxFile(device_, state_.data_set, state_.end_of_file);
  EXPECT_EQ(host_.keys_left(), 0u);
  EXPECT_EQ(state_.data_set.file_name, kNotLoaded);
  EXPECT_EQ(RowText(2, 1, 35), "No .PCX files in current directory!");
}

TEST_F(PcxImportTest, PictureWrittenByImageMagick) {
  // The shell finds out whether the program is installed; without it the test is skipped, not
  // failed.
  if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "no convert";
  // Two colours in a palette picture: the background and a rectangle get indices 0 and 1.
  const std::string command =
      "convert -size 320x200 'xc:rgb(10,20,30)' -fill 'rgb(200,100,50)' "
      "-draw 'rectangle 100,50 219,149' -type Palette 'PCX:" +
      (folder_ / "MAGICK.PCX").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::vector<std::uint8_t> file = folder_.Read("MAGICK.PCX");
  ASSERT_GT(file.size(), 128u);
  // The reader ignores the header and takes a byte for each pixel, so the comparison below makes
  // sense only for this layout.
  ASSERT_EQ(file[3], 8);   // one byte per pixel
  ASSERT_EQ(file[65], 1);  // in one plane

  Import("Magick");
  const std::vector<std::uint8_t> upper = folder_.Read("MAGICK.d1");
  const std::vector<std::uint8_t> lower = folder_.Read("MAGICK.d2");
  // Which colour gets index 0 is up to the encoder, so both values are sampled: the corner lies
  // outside the rectangle, (160, 60) inside it.
  const int background = PlaneFileValue(upper, 0, 0);
  const int inside = PlaneFileValue(upper, 160, 60);
  EXPECT_EQ(background + inside, 1);  // one of them 0, the other 1
  for (int row = 0; row < 100; ++row)
    for (int column = 0; column < 320; ++column) {
      // Takes rows of the picture, not of a plane. Both edges belong to the rectangle, so
      // lower-plane row 48, picture row 149, is still inside and row 49 is not.
      const auto in_rectangle = [&](int picture_row) {
        return column >= 100 && column <= 219 && picture_row >= 50 && picture_row <= 149;
      };
      ASSERT_EQ(PlaneFileValue(upper, column, row), in_rectangle(row) ? inside : background)
          << column << "," << row;
      const int picture_row = row < 99 ? 101 + row : 99;
      ASSERT_EQ(PlaneFileValue(lower, column, row), in_rectangle(picture_row) ? inside : background)
          << column << "," << row;
    }
}

}  // namespace
}  // namespace dotveil
