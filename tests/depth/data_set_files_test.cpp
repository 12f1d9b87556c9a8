// The data set files: names from a base name, the five-line descriptor, the plane file layout.
#include "depth/data_set_files.h"

#include <string>
#include <vector>

#include "depth_fixture.h"

namespace dotveil {
namespace {

using DataSetFilesTest = DepthTest;

// The tests pass the descriptor's own name to each call separately, so file_name stays at its
// default here. The description is the only part that varies between sets.
DataSet PictureSet(const std::string& description) {
  DataSet set;
  set.description = description;
  set.plane_names = {"PICTURE.d1", "PICTURE.d2", "PICTURE.d3", "PICTURE.d4"};
  return set;
}

// Turns expected text into the byte vector that the folder's Read is compared with, so carriage
// returns and line feeds count like any other byte.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(DeriveDataSetNames, AppendsTheSuffixesToTheBaseName) {
  const DataSet names = DeriveDataSetNames("PICTURE");
  EXPECT_EQ(names.file_name, "PICTURE.RDS");
  const std::array<std::string, 4> planes = {"PICTURE.d1", "PICTURE.d2", "PICTURE.d3",
                                             "PICTURE.d4"};
  EXPECT_EQ(names.plane_names, planes);
}

TEST_F(DataSetFilesTest, DescriptorIsFiveLinesEndedByCarriageReturnAndLineFeed) {
  WriteDataSetDescriptor(device_, "PICTURE.RDS", PictureSet("Test scene"));
  EXPECT_EQ(folder_.Read("PICTURE.RDS"),
            Bytes("Test scene\r\nPICTURE.d1\r\nPICTURE.d2\r\nPICTURE.d3\r\nPICTURE.d4\r\n"));
}

TEST_F(DataSetFilesTest, EmptyDescriptionGivesAnEmptyFirstLine) {
  WriteDataSetDescriptor(device_, "PICTURE.RDS", PictureSet(""));
  EXPECT_EQ(folder_.Read("PICTURE.RDS"),
            Bytes("\r\nPICTURE.d1\r\nPICTURE.d2\r\nPICTURE.d3\r\nPICTURE.d4\r\n"));
}

TEST_F(DataSetFilesTest, WritingReplacesAnExistingDescriptor) {
  // 500 bytes are far more than the 53 of the new descriptor, so any tail left from the old file
  // would make the comparison below fail.
  WriteFile("PICTURE.RDS", std::string(500, 'x'));
  WriteDataSetDescriptor(device_, "PICTURE.RDS", PictureSet("New"));
  EXPECT_EQ(folder_.Read("PICTURE.RDS"),
            Bytes("New\r\nPICTURE.d1\r\nPICTURE.d2\r\nPICTURE.d3\r\nPICTURE.d4\r\n"));
}

TEST_F(DataSetFilesTest, DescriptionsReadBackWhole) {
  // A comma, blanks at both ends and a double quote all belong to the description's line, and
  // the plane names after it stay in their places.
  for (const std::string description :
       {"Test scene", "Hills, far away", "  spaced  ", "a \"b\" c", ""}) {
    SCOPED_TRACE(description);
    WriteDataSetDescriptor(device_, "PICTURE.RDS", PictureSet(description));
    // Starts as a default set, so the plane names compared below can only have come from the file.
    DataSet read;
    ReadDataSetDescriptor(device_, "PICTURE.RDS", read);
    EXPECT_EQ(read.description, description);
    EXPECT_EQ(read.plane_names, PictureSet(description).plane_names);
    // The function that returns just the description must agree with the full read, including for
    // the empty one.
    EXPECT_EQ(ReadDataSetDescription(device_, "PICTURE.RDS"), description);
  }
}

// The two lines present replace the description and the first plane name; the other three names
// stay as PictureSet gave them.
TEST_F(DataSetFilesTest, ValuesMissingFromAShortDescriptorKeepWhatTheyHeld) {
  WriteFile("SHORT.RDS", "Only two\r\nSHORT.d1\r\n");
  DataSet set = PictureSet("Old");
  ReadDataSetDescriptor(device_, "SHORT.RDS", set);
  EXPECT_EQ(set.description, "Only two");
  const std::array<std::string, 4> planes = {"SHORT.d1", "PICTURE.d2", "PICTURE.d3", "PICTURE.d4"};
  EXPECT_EQ(set.plane_names, planes);
  EXPECT_EQ(state_.end_of_file, 1);  // the end of the file went to the error handler
}

// The two readers differ on an empty file: the one returning a description gives an empty string,
// while the one filling a set leaves its old description in place.
TEST_F(DataSetFilesTest, EmptyDescriptorGivesAnEmptyDescription) {
  WriteFile("EMPTY.RDS", "");
  EXPECT_EQ(ReadDataSetDescription(device_, "EMPTY.RDS"), "");
  DataSet set = PictureSet("Old");
  ReadDataSetDescriptor(device_, "EMPTY.RDS", set);
  EXPECT_EQ(set.description, "Old");
}

TEST_F(DataSetFilesTest, MissingDescriptorIsFileNotFound) {
  DataSet set;
  try {
    ReadDataSetDescriptor(device_, "NONE.RDS", set);
    FAIL() << "no error";
  } catch (const DeviceError& error) {
    EXPECT_EQ(error.number(), error_number::kFileNotFound);
  }
}

// Values grow by 1 per column and 7 per row, so swapped axes or a shifted row show up. They run
// from -300 at (0, 0) to 719 at (319, 100), covering negative numbers and both bytes of a word.
DepthPlane NumberedPlane() {
  DepthPlane plane;
  for (int row = 0; row < kPlaneRows; ++row)
    for (int column = 0; column < kPlaneColumns; ++column)
      plane.at(column, row) = static_cast<std::int16_t>(row * 7 + column - 300);
  return plane;
}

TEST_F(DataSetFilesTest, PlaneFileHoldsRowsZeroToNinetyNineLowByteFirst) {
  DepthPlane plane = NumberedPlane();
  // The last stored word, at data offset (99 * 320 + 319) * 2 = 63998. As -2 is 0xFFFE, its bytes
  // must appear as FE then FF.
  plane.at(319, 99) = -2;
  SaveDepthPlane(device_, "PICTURE.d1", plane);
  const std::vector<std::uint8_t> file = folder_.Read("PICTURE.d1");
  // 7 header bytes and 320 * 100 words of 2 bytes. A wrong size ends the test here, before the
  // fixed offsets below are read.
  ASSERT_EQ(file.size(), 64007u);
  EXPECT_EQ(file[0], 0xFD);
  // Bytes 5 and 6 hold the data length, low byte first: 0xFA00 is 64000.
  EXPECT_EQ(file[5], 0x00);
  EXPECT_EQ(file[6], 0xFA);
  EXPECT_EQ(file[7 + 63998], 0xFE);
  EXPECT_EQ(file[7 + 63999], 0xFF);
  for (int row = 0; row < kStoredPlaneRows; ++row)
    for (int column = 0; column < kPlaneColumns; ++column)
      ASSERT_EQ(PlaneFileValue(file, column, row), plane.at(column, row)) << column << "," << row;
}

TEST_F(DataSetFilesTest, LoadedPlaneHasItsStoredRowsAndZerosInRowOneHundred) {
  const DepthPlane saved = NumberedPlane();
  SaveDepthPlane(device_, "PICTURE.d2", saved);
  const DepthPlane loaded = LoadDepthPlane(device_, "PICTURE.d2");
  // Row 100 of the saved plane holds 400 to 719, never zero, so zeros there show that the row was
  // not stored.
  for (int row = 0; row < kPlaneRows; ++row)
    for (int column = 0; column < kPlaneColumns; ++column)
      ASSERT_EQ(loaded.at(column, row), row < kStoredPlaneRows ? saved.at(column, row) : 0)
          << column << "," << row;
}

TEST_F(DataSetFilesTest, PlaneFilesThatCannotBeLoaded) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;  // empty: no file at all
    int error;
  };
  // Data announced beyond the 320 x 101 words of a plane, and data shorter than announced.
  std::vector<std::uint8_t> too_long = {0xFD, 0, 0, 0, 0, 0x82, 0xFC};  // 64642 bytes
  // A plane takes 320 * 101 * 2 = 64640 bytes, so this is one word too many. All announced bytes
  // are present, leaving the length as the only reason to refuse.
  too_long.resize(7 + 64642, 1);
  std::vector<std::uint8_t> short_file = {0xFD, 0, 0, 0, 0, 0x00, 0xFA};
  // One byte fewer than the 64000 announced.
  short_file.resize(7 + 63999, 1);
  const std::vector<Case> cases = {{"missing", {}, error_number::kFileNotFound},
                                   {"too long", too_long, error_number::kBadFileMode},
                                   {"short", short_file, error_number::kBadFileMode}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case's index, giving P0.d1, P1.d1 and P2.d1. This works only while c is a reference into
    // the vector, not a copy.
    const std::string name = std::string("P") + std::to_string(&c - cases.data()) + ".d1";
    if (!c.file.empty()) WriteFile(name, c.file);
    try {
      LoadDepthPlane(device_, name);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const DeviceError& error) {
      EXPECT_EQ(error.number(), c.error);
    }
  }
}

}  // namespace
}  // namespace dotveil
