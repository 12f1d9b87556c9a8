// Loading a data set from the menu: the chosen descriptor becomes current, and its depth picture
// is shown when the answer begins with Y.
#include "depth/data_set_loader.h"

#include <string>

#include "depth/data_set_files.h"
#include "depth_fixture.h"

namespace dotveil {
namespace {

// Runs LoadDataSet and ShowDataSetPicture on a temporary folder with scripted keys, then checks
// the current data set, the screen mode and the pixels. The keys go into the queue before the
// call, because the code under test takes them as it runs. Each test starts with OLD.RDS as the
// current data set, so values left untouched can be told from values just loaded.
class DataSetLoaderTest : public DepthTest {
 protected:
  DataSetLoaderTest() {
    state_.data_set.file_name = "OLD.RDS";
    state_.data_set.description = "Old scene";
    for (int k = 0; k < 4; ++k) state_.data_set.plane_names[k] = "OLD.d" + std::to_string(k + 1);
  }

  // SCENE.RDS with plane files whose values tell the plane, row and column apart.
  void WriteScene(const std::string& description) {
    DataSet set;
    set.description = description;
    set.plane_names = DeriveDataSetNames("SCENE").plane_names;
    WriteDataSetDescriptor(device_, "SCENE.RDS", set);
    // Only planes 1 and 2 get files. The descriptor names four, so loading has to work while
    // SCENE.d3 and SCENE.d4 do not exist.
    for (int plane = 1; plane <= 2; ++plane) {
      DepthPlane values;
      for (int row = 0; row < kPlaneRows; ++row)
        for (int column = 0; column < kPlaneColumns; ++column)
          values.at(column, row) = PlaneValue(plane, column, row);
      SaveDepthPlane(device_, set.plane_names[plane - 1], values);
    }
  }
  static std::int16_t PlaneValue(int plane, int column, int row) {
    // Plane 1 stays within 0..15 and plane 2 within 16..215, so a mix-up of the planes shows at
    // any pixel. At column 5, row 2 they hold 7 and 16 + 17 = 33.
    return static_cast<std::int16_t>(plane == 1 ? (column + row) % 16
                                                : 16 + (column * 3 + row) % 200);
  }

  // Chooses the first data set in the list, answers, and presses a key if a picture shows.
  void Load(const std::string& answer, bool key_for_picture = false) {
    host_.QueueKey(CharKey(key_char::kEnter));
    host_.QueueText(answer);
    host_.QueueKey(CharKey(key_char::kEnter));
    // Queued only when a picture is expected: an unused key would stay in the queue and answer the
    // next load.
    if (key_for_picture) host_.QueueKey(CharKey('q'));
    LoadDataSet(device_, state_.data_set, state_.end_of_file);
  }
};

TEST_F(DataSetLoaderTest, ChosenDescriptorBecomesCurrent) {
  WriteScene("Test scene");
  Load("n");
  EXPECT_EQ(state_.data_set.file_name, "SCENE.RDS");
  EXPECT_EQ(state_.data_set.description, "Test scene");
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(state_.data_set.plane_names[k], "SCENE.d" + std::to_string(k + 1));
  EXPECT_EQ(RowText(24, 2, 18), "Display Picture ? ");  // the answer row, scrolled up by Enter
  EXPECT_EQ(device_.screen().mode(), ScreenMode::Text80x25);
}

TEST_F(DataSetLoaderTest, PictureIsShownWhenTheAnswerBeginsWithY) {
  struct Case {
    const char* answer;
    bool shown;
  };
  // A leading blank before the y is skipped, but a y later in the answer does not count.
  const std::vector<Case> cases = {{"y", true}, {"yes", true}, {"Y", true},  {"n", false},
                                   {"", false}, {" y", true},  {"x", false}, {"Nope y", false}};
  WriteScene("Test scene");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Neither outcome ends in this mode, so the mode check below cannot pass on a screen left over
    // from the pass before.
    device_.SetScreenMode(ScreenMode::Graphics640x480);
    Load(c.answer, c.shown);
    EXPECT_EQ(host_.keys_left(), 0u);
    EXPECT_EQ(device_.screen().mode(),
              c.shown ? ScreenMode::Graphics320x200 : ScreenMode::Text80x25);
  }
}

TEST_F(DataSetLoaderTest, PictureShowsPlaneOneAboveAndPlaneTwoFromRowOneHundred) {
  WriteScene("Test scene");
  host_.QueueKey(CharKey(key_char::kEnter));
  // Only the two plane names are filled in; the picture needs neither the descriptor's name nor
  // its description.
  ShowDataSetPicture(device_, [&] {
    DataSet scene;
    scene.plane_names[0] = "SCENE.d1";
    scene.plane_names[1] = "SCENE.d2";
    return scene;
  }());
  EXPECT_EQ(host_.keys_left(), 0u);
  ASSERT_EQ(device_.screen().mode(), ScreenMode::Graphics320x200);
  // Screen row 100 is row 0 of plane 2: the pixel at (5, 100) must be 16 + 15 = 31.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      ASSERT_EQ(Pixel(x, y), y < 100 ? PlaneValue(1, x, y) : PlaneValue(2, x, y - 100))
          << x << "," << y;
  for (int k = 0; k < 16; ++k) {
    const auto level = static_cast<std::uint8_t>(4 * k);
    EXPECT_EQ(device_.screen().palette_entry(k), (Rgb6{level, level, 0})) << k;
  }
}

TEST_F(DataSetLoaderTest, LongDescriptionIsCutTo35) {
  const std::string fifty = "A description of exactly fifty letters and no more";
  ASSERT_EQ(fifty.size(), 50u);
  // The text passes through both the descriptor writer and the loader, so this fixes the length
  // that arrives, not which of them cuts it.
  WriteScene(fifty);
  Load("");
  EXPECT_EQ(state_.data_set.description, fifty.substr(0, 35));
}

TEST_F(DataSetLoaderTest, MissingPlanesShowOnlyWhenThePictureIsAskedFor) {
  WriteFile("GONE.RDS", "Gone\r\nGONE.d1\r\nGONE.d2\r\nGONE.d3\r\nGONE.d4\r\n");
  Load("n");
  EXPECT_EQ(state_.data_set.file_name, "GONE.RDS");
  // No key is queued for the picture, since the error must come before one is waited for.
  try {
    Load("Y");
    FAIL() << "no error";
  } catch (const DeviceError& error) {
    EXPECT_EQ(error.number(), error_number::kFileNotFound);
  }
}

TEST_F(DataSetLoaderTest, ShortDescriptorNamesItsOwnPlanes) {
  struct Case {
    const char* content;
    const char* description;
    std::array<const char*, 4> planes;
  };
  // Plane names the file does not give are derived from the descriptor's own name, so neither
  // OLD.d3 nor a name from the pass before may remain.
  const std::vector<Case> cases = {
      {"Half\r\nOTHER.d1\r\nOTHER.d2\r\n", "Half", {"OTHER.d1", "OTHER.d2", "NEW.d3", "NEW.d4"}},
      {"Only a description\r\n", "Only a description", {"NEW.d1", "NEW.d2", "NEW.d3", "NEW.d4"}},
      {"", "", {"NEW.d1", "NEW.d2", "NEW.d3", "NEW.d4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    WriteFile("NEW.RDS", std::string(c.content));
    Load("");
    EXPECT_EQ(state_.data_set.file_name, "NEW.RDS");
    EXPECT_EQ(state_.data_set.description, c.description);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(state_.data_set.plane_names[k], c.planes[k]);
  }
}

TEST_F(DataSetLoaderTest, NothingListedLeavesTheCurrentDataSet) {
  // The only key is for the message that nothing is listed; no question follows it.
  host_.QueueKey(CharKey('x'));
  LoadDataSet(device_, state_.data_set, state_.end_of_file);
  EXPECT_EQ(host_.keys_left(), 0u);
  EXPECT_EQ(state_.data_set.file_name, "OLD.RDS");
  EXPECT_EQ(state_.data_set.description, "Old scene");
  EXPECT_EQ(state_.data_set.plane_names[0], "OLD.d1");
}

}  // namespace
}  // namespace dotveil
