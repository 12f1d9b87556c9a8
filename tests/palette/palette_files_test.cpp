// Palette files: the name panel, the name rule, the 103-byte file and loading it back.
#include "palette/palette_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "palette/palette_schemes.h"
#include "support/memory_image_bytes.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace dotveil {
namespace {

// A memory image whose header announces `announced` data bytes, followed by `data`.
std::vector<std::uint8_t> MemoryImage(std::uint16_t announced,
                                      const std::vector<std::uint8_t>& data) {
  // The announced length and the data are passed separately, so a test can write a header that
  // promises more bytes than follow: 96 announced with 50 given makes a cut-off file.
  return testing::MemoryImageBytes(announced, data);
}

// The data bytes of a table: three columns of 16 little-endian words.
std::vector<std::uint8_t> TableBytes(const PaletteTable& table) {
  std::vector<std::uint8_t> bytes;
  for (std::int16_t level : table.levels) {
    // Low byte first, so 62 becomes 0x3E 0x00 and -1 becomes 0xFF 0xFF. The sign survives the
    // split, which the test of out-of-range levels needs.
    bytes.push_back(static_cast<std::uint8_t>(level & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((level >> 8) & 0xFF));
  }
  return bytes;
}

// Distinct levels per entry and channel.
PaletteTable DistinctTable() {
  PaletteTable table;
  // Reds run 0 to 45, greens 62 down to 32 and blues 10 to 25, so every level lies within 0 to 63
  // and a load accepts it. Entry 3, for example, is 9, 56, 13.
  for (int i = 0; i < 16; ++i) {
    table.red(i) = static_cast<std::int16_t>(3 * i);
    table.green(i) = static_cast<std::int16_t>(62 - 2 * i);
    table.blue(i) = static_cast<std::int16_t>(10 + i);
  }
  return table;
}

// Runs the save and load prompts on a test host whose keys are queued beforehand, with files going
// to a temporary folder. A test therefore types its answer first and only then calls the function
// that asks for it.
class PaletteFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_.SetScreenMode(ScreenMode::Graphics640x480);
    // A picture under the panel and around it, every colour in use.
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 220; ++x) device_.PlotPixel(x, y, (x * 7 + y * 3) % 16);
  }

  // Only queues the keys, so it has to come before the save or load that reads them. Several calls
  // queue several lines, which answer one prompt after another in the order typed.
  void TypeLine(const std::string& text) {
    host_.QueueText(text);
    host_.QueueKey(CharKey(key_char::kEnter));
  }

  // Covers just the 220 x 80 corner that SetUp paints. The values are colour attributes, not
  // levels, so a palette change alone does not make two results differ.
  std::vector<int> Pixels() {
    std::vector<int> pixels;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 220; ++x) pixels.push_back(device_.ReadPixel(x, y));
    return pixels;
  }

  void ExpectScreenShowsTable(const PaletteTable& table) const {
    for (int i = 0; i < 16; ++i) {
      const Rgb6 shown = device_.screen().palette_entry(i);
      EXPECT_EQ(shown.red, table.red(i)) << "attribute " << i;
      EXPECT_EQ(shown.green, table.green(i)) << "attribute " << i;
      EXPECT_EQ(shown.blue, table.blue(i)) << "attribute " << i;
    }
  }

  // Loads into table_, so the caller can check afterwards what a failed load left there. Only a
  // DeviceError is turned into a number; another exception would end the test as a failure.
  int LoadError(const std::string& typed) {
    TypeLine(typed);
    try {
      LoadPaletteFile(device_, table_);
    } catch (const DeviceError& error) {
      return error.number();
    }
    // Zero stands for a load that succeeded.
    return 0;
  }

  testing::TestHost host_;
  testing::TempFolder folder_;
  // Built from host_ and folder_, so it must stay declared after them: members are constructed in
  // order of declaration and destroyed in reverse.
  Device device_{host_, folder_.path()};
  PaletteTable table_;
};

TEST(PaletteFileNameTest, AppendsPalToNamesOfFourOrMoreWithoutIt) {
  const std::pair<const char*, const char*> cases[] = {{"sky", "sky"},
                                                       {"abcd", "abcd.PAL"},
                                                       {"night", "night.PAL"},
                                                       {"sky.pal", "sky.pal"},
                                                       {"SKY.PAL", "SKY.PAL"},
                                                       {".PaL", ".PaL"},
                                                       {"", ""},
                                                       {"a.pa", "a.pa.PAL"}};
  // The ending is compared without regard to case and must be whole: "a.pa" has four characters
  // but does not end in ".pal", so it becomes "a.pa.PAL". Names under four characters, the empty
  // one included, stay as typed.
  for (const auto& [typed, used] : cases) EXPECT_EQ(PaletteFileName(typed), used) << typed;
}

TEST_F(PaletteFilesTest, SaveAfterStandardSchemeWritesTheTableAsA103ByteFile) {
  ApplyStandardPalette(device_, table_);
  TypeLine("night");
  SavePaletteFile(device_, table_);

  const std::vector<std::uint8_t> file = folder_.Read("night.PAL");
  // 7 header bytes and 3 x 16 words of 2 bytes make 103. An ASSERT, because the lines below index
  // into the file and would read past a shorter one.
  ASSERT_EQ(file.size(), 103u);
  EXPECT_EQ(file[0], 0xFD);
  // Bytes 5 and 6 are the data length, low byte first: 96 + 0 x 256.
  EXPECT_EQ(file[5], 96);
  EXPECT_EQ(file[6], 0);
  // Entry 0 is zero because scheme 1 does not write it and the table started out that way.
  const int reds[16] = {0, 63, 59, 55, 51, 47, 43, 39, 35, 0, 0, 0, 0, 0, 0, 0};
  const int blues[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 36, 40, 44, 48, 52, 56, 60};
  std::vector<std::uint8_t> expected;
  // The red column serves for green too, since the yellows have equal red and green.
  for (const int* column : {reds, reds, blues})
    for (int i = 0; i < 16; ++i) {
      expected.push_back(static_cast<std::uint8_t>(column[i]));
      expected.push_back(0);
    }
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 7, file.end()), expected);
}

TEST_F(PaletteFilesTest, PanelAsksForTheNameAndIsPutBackPixelForPixel) {
  const std::vector<int> before = Pixels();
  table_ = DistinctTable();
  TypeLine("sky");
  SavePaletteFile(device_, table_);

  EXPECT_EQ(Pixels(), before);
  std::string prompt, answer;
  // The pixels are back, but the text cells still hold what the prompt wrote, so its wording can
  // be read after the call.
  for (int c = 1; c <= 16; ++c) prompt += static_cast<char>(device_.screen().CellCharacter(1, c));
  for (int c = 1; c <= 5; ++c) answer += static_cast<char>(device_.screen().CellCharacter(2, c));
  EXPECT_EQ(prompt, "Enter Filename :");
  EXPECT_EQ(answer, "? sky");
  EXPECT_TRUE(folder_.Exists("sky"));
  // The screen keeps the panel's colours; the table does not take them.
  EXPECT_EQ(device_.screen().palette_entry(0), (Rgb6{0, 0, 0}));
  // The table's own entry 15 is 45, 32, 25, so this colour can only have come from the panel.
  EXPECT_EQ(device_.screen().palette_entry(15), (Rgb6{60, 60, 60}));
  EXPECT_EQ(table_.levels, DistinctTable().levels);

  TypeLine("sky");
  LoadPaletteFile(device_, table_);
  EXPECT_EQ(Pixels(), before);
}

// Whatever the prompt writes, past the panel too, is gone again afterwards: the echo of a long
// name, a name that wraps onto the next rows, "Redo from start" rows and enough of them to
// scroll the screen.
TEST_F(PaletteFilesTest, TheWholeScreenIsPutBackWhateverThePromptWrote) {
  const ModeGeometry& geometry = device_.screen().geometry();
  // Paints the whole screen instead of the corner from SetUp, so that a trace left anywhere shows
  // up in the comparison.
  for (int y = 0; y < geometry.height_px; ++y)
    for (int x = 0; x < geometry.width_px; ++x) device_.PlotPixel(x, y, (x / 3 + y * 5) % 16);
  const auto whole_screen = [&] {
    std::vector<int> pixels;
    for (int y = 0; y < geometry.height_px; ++y)
      for (int x = 0; x < geometry.width_px; ++x) pixels.push_back(device_.ReadPixel(x, y));
    return pixels;
  };
  const std::vector<int> before = whole_screen();
  struct Case {
    const char* what;
    std::vector<std::string> lines;  // typed one after another, each ended by Enter
    // Null stands for the wrapping name with ".PAL" added.
    const char* saved_as;
    bool scrolls;
  };
  const std::string past_panel(20, 'p');
  // With the "? " before it this takes 202 cells, which at 80 columns (640 / 8) fills two rows and
  // part of a third.
  const std::string wrapping(200, 'w');
  // A comma splits the answer in two, so each "a,b" is refused and asked again. One refusal for
  // every text row is enough to push the first row off the top, and the line added next ends the
  // loop.
  std::vector<std::string> many_redos(static_cast<std::size_t>(geometry.text_rows), "a,b");
  many_redos.push_back("scrolled");
  const Case cases[] = {
      {"an echo past the panel", {past_panel}, "pppppppppppppppppppp.PAL", false},
      {"an echo that wraps onto three rows", {wrapping}, nullptr, false},
      {"three Redo from start", {"a,b", "\"c\",d", "1,2", "sky"}, "sky", false},
      {"Redo from start until the screen scrolls", many_redos, "scrolled.PAL", true},
  };
  for (const Case& c : cases) {
    for (const std::string& line : c.lines) TypeLine(line);
    SavePaletteFile(device_, table_);
    EXPECT_EQ(whole_screen(), before) << c.what;
    // Every refused line and the accepted one must have been read; a leftover key would answer the
    // next case's prompt.
    EXPECT_EQ(host_.keys_left(), 0u) << c.what;
    const std::string saved = c.saved_as ? c.saved_as : wrapping + ".PAL";
    EXPECT_TRUE(folder_.Exists(saved)) << c.what;
    // The text rows moved up: the prompt's first row is no longer at the top.
    EXPECT_EQ(device_.screen().CellCharacter(1, 1) != 'E', c.scrolls) << c.what;
  }
  // The comma has the first line refused, so loading goes through a redo as well. The second line
  // names the file that the first case above saved, so this must follow the loop.
  TypeLine(std::string(past_panel + ",x"));
  TypeLine(past_panel);
  LoadPaletteFile(device_, table_);
  EXPECT_EQ(whole_screen(), before) << "loading";
}

TEST_F(PaletteFilesTest, LoadAfterRandomSchemeRestoresTheSavedPalette) {
  ApplyStandardPalette(device_, table_);
  ApplyGreyPalette(device_, table_);
  // Changed in the table alone, not on the screen, so the file gets these levels only if saving
  // reads the table.
  table_.red(15) = 17;  // entries 0 and 15 differ from the panel's black and light grey
  table_.blue(0) = 9;
  const PaletteTable saved = table_;
  TypeLine("mine");
  SavePaletteFile(device_, table_);

  ApplyRandomPalette(device_, table_);
  // If the random scheme had left the same levels, the load below would prove nothing.
  ASSERT_NE(table_.levels, saved.levels);
  // Saved as "mine.PAL" and asked for as "MINE.pal", which already has its ending and is used as
  // typed. The load works only if the file is found regardless of case.
  TypeLine("MINE.pal");
  LoadPaletteFile(device_, table_);
  EXPECT_EQ(table_.levels, saved.levels);
  ExpectScreenShowsTable(saved);
}

TEST_F(PaletteFilesTest, ShortAnnouncedDataLeavesTheRestOfTheTable) {
  table_ = DistinctTable();
  const PaletteTable before = table_;
  // 70 bytes are 35 words: all 16 reds, all 16 greens and blues 0 to 2. Blues 3 to 15 must keep
  // their old levels.
  std::vector<std::uint8_t> data(70);
  // Sets only the low bytes, giving the words 0 to 34, all valid levels.
  for (std::size_t i = 0; i < data.size(); i += 2) data[i] = static_cast<std::uint8_t>(i / 2);
  folder_.Write("part.PAL", MemoryImage(70, data));
  TypeLine("part");
  LoadPaletteFile(device_, table_);

  const std::vector<std::uint8_t> bytes = TableBytes(table_);
  const std::vector<std::uint8_t> old_bytes = TableBytes(before);
  for (std::size_t i = 0; i < 96; ++i)
    EXPECT_EQ(bytes[i], i < 70 ? data[i] : old_bytes[i]) << "byte " << i;
  ExpectScreenShowsTable(table_);
}

TEST_F(PaletteFilesTest, LongerDataFillsOnlyTheTable) {
  const PaletteTable wanted = DistinctTable();
  std::vector<std::uint8_t> data = TableBytes(wanted);
  data.resize(120, 0x7F);  // words of 0x7F7F past the table
  // 120 bytes are 60 words, 12 more than the table's 48.
  folder_.Write("long.PAL", MemoryImage(120, data));
  TypeLine("long");
  LoadPaletteFile(device_, table_);
  EXPECT_EQ(table_.levels, wanted.levels);
  ExpectScreenShowsTable(wanted);
}

TEST_F(PaletteFilesTest, FailuresAreNumberedDeviceErrorsWithThePanelPutBack) {
  const std::vector<int> before = Pixels();
  table_ = DistinctTable();
  std::vector<std::uint8_t> half(50, 1);
  // The header promises 96 bytes but 50 follow. Their words would be 0x0101, so even a partly
  // filled table would show in the comparison below.
  folder_.Write("short.PAL", MemoryImage(96, half));
  // Three bytes, fewer than the 7 of a whole header.
  folder_.Write("head.PAL", std::vector<std::uint8_t>{0xFD, 0, 0});

  struct Case {
    const char* typed;
    int error;
  };
  const Case cases[] = {{"gone", error_number::kFileNotFound},
                        {"", error_number::kBadFileName},
                        {"short", error_number::kBadFileMode},
                        {"head", error_number::kBadFileMode}};
  for (const Case& c : cases) {
    EXPECT_EQ(LoadError(c.typed), c.error) << "'" << c.typed << "'";
    EXPECT_EQ(Pixels(), before) << "'" << c.typed << "'";
    EXPECT_EQ(table_.levels, DistinctTable().levels) << "a failed load keeps the table";
  }

  TypeLine("");
  try {
    SavePaletteFile(device_, table_);
    // Reached only when the save did not throw.
    ADD_FAILURE() << "saving under an empty name succeeded";
  } catch (const DeviceError& error) {
    EXPECT_EQ(error.number(), error_number::kBadFileName);
  }
  EXPECT_EQ(Pixels(), before);
}

TEST_F(PaletteFilesTest, LevelOutsideTheRangeIsRefusedAfterTheEntriesBeforeIt) {
  // The nearest values on either side of the permitted 0 to 63.
  for (const std::int16_t bad : {std::int16_t{64}, std::int16_t{-1}}) {
    PaletteTable file_table = DistinctTable();
    file_table.green(3) = bad;
    folder_.Write("badlevel.PAL", MemoryImage(96, TableBytes(file_table)));
    // A marker colour unlike the file's entry 3, set again for each bad level, so that the last
    // check can tell whether the refused entry reached the screen.
    device_.SetPaletteEntry(3, 1, 2, 3);

    EXPECT_EQ(LoadError("badlevel"), error_number::kIllegalCall) << bad;
    // The table takes all the levels, the bad one included, although the screen stops at entry 3:
    // the table is filled before the colours are set.
    EXPECT_EQ(table_.levels, file_table.levels);
    for (int i = 0; i < 3; ++i) {
      const Rgb6 shown = device_.screen().palette_entry(i);
      EXPECT_EQ(shown.red, file_table.red(i));
      EXPECT_EQ(shown.green, file_table.green(i));
      EXPECT_EQ(shown.blue, file_table.blue(i));
    }
    EXPECT_EQ(device_.screen().palette_entry(3), (Rgb6{1, 2, 3}));
  }
}

}  // namespace
}  // namespace dotveil
