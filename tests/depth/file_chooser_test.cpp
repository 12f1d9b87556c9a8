// The file chooser over the folder's own listing: entries, display names, the frame, the bar,
// the keys, and the paths where nothing is listed.
#include "depth/file_chooser.h"

#include <optional>
#include <string>

#include "depth_fixture.h"

namespace dotveil {
namespace {

// Drives ChooseFile with queued keys over files written to a temporary folder and reads the result
// back from the text screen. Entry k stands on row k + 4, its name in columns 4 to 17, and the
// entry under the bar is black on grey. The chosen name is checked both as the return value and in
// the current data set, and an empty result means nothing was listed. Keys are queued before
// Choose is called, with an Enter last wherever there is an entry to take.
class FileChooserTest : public DepthTest {
 protected:
  void Touch(const std::string& name) { WriteFile(name, std::string("x")); }
  void QueueDown(int times) {
    for (int k = 0; k < times; ++k) host_.QueueKey(ScanKey(scan::kDown));
  }
  void QueueEnter() { host_.QueueKey(CharKey(key_char::kEnter)); }
  std::optional<std::string> Choose(ChooserVariant variant = ChooserVariant::PcxPicture) {
    return ChooseFile(device_, state_.data_set, state_.end_of_file, variant);
  }
  // The entry shown at row k + 4 and whether its name is drawn highlighted.
  std::string EntryName(int k) const { return RowText(k + 4, 4, 14); }
  bool Highlighted(int k) const {
    // The 14 cells are a blank, up to 12 characters of name and padding; a single cell in other
    // colours makes the answer false.
    for (int column = 4; column < 18; ++column) {
      const TextCell& cell = device_.screen().Cell(k + 4, column);
      if (cell.foreground != 0 || cell.background != 7) return false;
    }
    return true;
  }
};

TEST_F(FileChooserTest, ShowsTheFramedListAndReturnsTheChosenName) {
  // Sizes of a thousand bytes and more are listed with a comma, which splits their lines.
  WriteFile("PICTURE.PCX", std::string(64007, 'x'));
  // Written second but expected first: entries come in name order, so one step down reaches
  // PICTURE.PCX.
  WriteFile("LANDSCAP.PCX", std::string(1500, 'x'));
  Touch("OTHER.RDS");
  QueueDown(1);
  QueueEnter();
  EXPECT_EQ(Choose(), "PICTURE.PCX");
  EXPECT_EQ(state_.data_set.file_name, "PICTURE.PCX");
  EXPECT_EQ(device_.screen().mode(), ScreenMode::Text80x25);

  // The bytes are line-drawing characters of code page 437. A corner, 78 line characters and a
  // corner fill the 80 columns.
  const std::string line(78, '\xC4');
  EXPECT_EQ(RowText(1), "\xDA" + line + "\xBF");
  // 33 blanks, 8 letters and 37 blanks make the 78 columns inside the frame, so the title starts
  // at column 35.
  EXPECT_EQ(RowText(2), "\xB3" + std::string(33, ' ') + "Load PCX" + std::string(37, ' ') + "\xB3");
  EXPECT_EQ(RowText(3), "\xC3" + line + "\xB4");
  EXPECT_EQ(RowText(23), "\xC0" + line + "\xD9");
  for (int row = 4; row <= 22; ++row) {
    EXPECT_EQ(RowText(row, 1, 1), "\xB3") << row;
    EXPECT_EQ(RowText(row, 80, 1), "\xB3") << row;
  }
  EXPECT_EQ(EntryName(1), " LANDSCAP.PCX ");
  EXPECT_EQ(EntryName(2), " PICTURE.PCX  ");
  EXPECT_EQ(RowText(7, 2, 78), std::string(78, ' '));  // no third entry
  EXPECT_FALSE(Highlighted(1));
  EXPECT_TRUE(Highlighted(2));
  EXPECT_EQ(device_.screen().Cell(5, 4).foreground, 7);
  EXPECT_EQ(device_.screen().Cell(5, 4).background, 0);
}

TEST_F(FileChooserTest, ListsTheFirstEighteenOfTwentyFiveAndStopsOnTheLast) {
  // The leading zero makes name order the same as number order, so the first eighteen are P01 to
  // P18.
  for (int k = 1; k <= 25; ++k)
    Touch("P" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".PCX");
  // More steps than there are files. A bar that wrapped round eighteen entries would end on the
  // thirteenth, one that stops ends on P18.
  QueueDown(30);
  QueueEnter();
  EXPECT_EQ(Choose(), "P18.PCX");
  for (int k = 1; k <= 18; ++k)
    EXPECT_EQ(EntryName(k),
              " P" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".PCX      ");
  EXPECT_TRUE(Highlighted(18));
  // Entry 18 is on row 22, the last inside the frame; the corner below it must not be overwritten.
  EXPECT_EQ(RowText(23, 1, 1), "\xC0");
}

TEST_F(FileChooserTest, KeysThatDoNotMoveTheBar) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    const char* chosen;
  };
  // On a PC keyboard the codes of Up and Down, 72 and 80, are also those of the letters H and P,
  // so a letter must not pass for an arrow. Escape does not leave the chooser either: the Enter
  // after it still picks A.PCX.
  const std::vector<Case> cases = {
      {"up on the first entry", {ScanKey(scan::kUp)}, "A.PCX"},
      {"lower-case h and p, Escape",
       {CharKey('h'), CharKey('p'), CharKey(key_char::kEscape)},
       "A.PCX"},
      {"up after down", {ScanKey(scan::kDown), ScanKey(scan::kDown), ScanKey(scan::kUp)}, "B.PCX"},
      {"other keys", {CharKey('H'), CharKey('P'), ScanKey(scan::kLeft), CharKey(' ')}, "A.PCX"},
  };
  Touch("A.PCX");
  Touch("B.PCX");
  Touch("C.PCX");
  // Each call starts with the bar on the first entry again: the third case ends on B.PCX, yet the
  // fourth returns A.PCX.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const Key& key : c.keys) host_.QueueKey(key);
    QueueEnter();
    EXPECT_EQ(Choose(), c.chosen);
  }
}

TEST_F(FileChooserTest, OneEntryStaysUnderTheBar) {
  Touch("ONLY.PCX");
  host_.QueueKey(ScanKey(scan::kDown));
  host_.QueueKey(ScanKey(scan::kUp));
  host_.QueueKey(ScanKey(scan::kDown));
  QueueEnter();
  EXPECT_EQ(Choose(), "ONLY.PCX");
  EXPECT_TRUE(Highlighted(1));
}

TEST_F(FileChooserTest, DisplayNames) {
  struct Case {
    const char* file;
    const char* shown;
    const char* chosen;
  };
  // Names are shown and returned in upper-case 8.3 form. A longer one loses its blanks and keeps
  // six letters before ~1, and that short form is what the caller gets, not the name on disk.
  const std::vector<Case> cases = {
      {"ABCDEFGH.PCX", " ABCDEFGH.PCX ", "ABCDEFGH.PCX"},
      {"A.PCX", " A.PCX        ", "A.PCX"},
      {"picture.pcx", " PICTURE.PCX  ", "PICTURE.PCX"},
      {"a long picture name.pcx", " ALONGP~1.PCX ", "ALONGP~1.PCX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Touch(c.file);
    QueueEnter();
    EXPECT_EQ(Choose(), c.chosen);
    EXPECT_EQ(EntryName(1), c.shown);
    // Without this the next pass would list two files, and its own might not be entry 1.
    std::filesystem::remove(folder_ / c.file);
  }
}

TEST_F(FileChooserTest, DataSetEntriesShowTheirDescriptions) {
  WriteFile("HILLS.RDS", "Hills, far away\r\nHILLS.d1\r\nHILLS.d2\r\nHILLS.d3\r\nHILLS.d4\r\n");
  WriteFile("EMPTY.RDS", "");
  WriteFile("LONG.RDS", std::string(60, 'L') + "\r\n");
  WriteFile("PICTURE.PCX", "x");
  // The order is EMPTY, HILLS, LONG, so two steps reach the last; PICTURE.PCX is not listed in
  // this variant.
  QueueDown(2);
  QueueEnter();
  EXPECT_EQ(Choose(ChooserVariant::DataSet), "LONG.RDS");
  EXPECT_EQ(RowText(2, 35, 9), "Load Data");
  EXPECT_EQ(EntryName(1), " EMPTY.RDS    ");
  // An empty descriptor still gets an entry, with nothing after its name up to the frame in column
  // 80.
  EXPECT_EQ(RowText(5, 18, 63), std::string(62, ' ') + "\xB3");
  EXPECT_EQ(EntryName(2), " HILLS.RDS    ");
  EXPECT_EQ(RowText(6, 29, 16), "Hills, far away ");
  // A description that would cross the frame is shown cut before it.
  EXPECT_EQ(EntryName(3), " LONG.RDS     ");
  EXPECT_EQ(RowText(7, 29, 52), std::string(51, 'L') + "\xB3");
  EXPECT_EQ(RowText(8, 1, 1), "\xB3");
  EXPECT_EQ(state_.data_set.file_name, "LONG.RDS");
}

// Descriptions are printed whole from column 29 as long as they fit inside the frame, that is
// up to 51 characters; only what would cross it is cut.
TEST_F(FileChooserTest, DescriptionsAreCutOnlyWhereTheyWouldCrossTheFrame) {
  // 35 and 36 show that the 35-letter limit of stored descriptions does not apply here; 51 and 52
  // lie on either side of the frame's limit.
  const std::pair<std::size_t, std::size_t> lengths_shown[] = {{35, 35}, {36, 36}, {50, 50},
                                                               {51, 51}, {52, 51}, {79, 51}};
  for (const auto& [length, shown] : lengths_shown) {
    SCOPED_TRACE(length);
    std::string description;
    for (std::size_t i = 0; i < length; ++i) description += static_cast<char>('a' + i % 26);
    WriteFile("WIDE.RDS", description + "\r\n");
    QueueEnter();
    EXPECT_EQ(Choose(ChooserVariant::DataSet), "WIDE.RDS");
    EXPECT_EQ(RowText(5, 29, 52),
              description.substr(0, shown) + std::string(51 - shown, ' ') + "\xB3");
    // Text running past column 80 would continue on this row.
    EXPECT_EQ(RowText(6, 1, 80), "\xB3" + std::string(78, ' ') + "\xB3");
  }
}

TEST_F(FileChooserTest, NothingListed) {
  struct Case {
    ChooserVariant variant;
    const char* message;
  };
  const std::vector<Case> cases = {
      {ChooserVariant::PcxPicture, "No .PCX files in current directory!"},
      {ChooserVariant::DataSet, "No .RDS files in current directory!"},
  };
  // The folder is not empty, so it is the extension that leaves the list empty.
  Touch("OTHER.TXT");
  state_.data_set.file_name = kNotLoaded;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    host_.QueueKey(CharKey('x'));
    EXPECT_EQ(Choose(c.variant), std::nullopt);
    EXPECT_EQ(host_.keys_left(), 0u);  // one key was waited for
    EXPECT_EQ(RowText(1), std::string(80, ' '));
    EXPECT_EQ(RowText(2, 1, 35), c.message);
    EXPECT_EQ(state_.data_set.file_name, kNotLoaded);
    // The fixture's error handler sets this flag when a read passes the end of a file; the chooser
    // must not leave it set.
    EXPECT_EQ(state_.end_of_file, 0);
    EXPECT_TRUE(folder_.Exists("temp.tmp"));
  }
}

TEST_F(FileChooserTest, AnEndOfFileMetEarlierDoesNotEndTheListing) {
  Touch("PICTURE.PCX");
  state_.end_of_file = 1;  // left over from reading another file
  QueueEnter();
  // If the old flag stopped the reading of the listing, no entry would be found and the result
  // would be empty.
  EXPECT_EQ(Choose(), "PICTURE.PCX");
}

}  // namespace
}  // namespace dotveil
