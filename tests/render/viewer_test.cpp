// The viewer's keys: schemes, rotation, palette files, leaving, and the bell for anything else.
#include "render/viewer.h"

#include <gtest/gtest.h>

#include <array>

#include "palette/palette_schemes.h"
#include "render_fixture.h"

namespace dotveil {
namespace {

class ViewerTest : public ::testing::Test, public testing::RenderFixture {
 protected:
  void SetUp() override {
    ApplyStandardPalette(device(), table_);
    FillKnownPattern();
    scheme1_table_ = table_;
    scheme1_screen_ = ScreenPalette();
  }
  std::array<Rgb6, 16> ScreenPalette() const {
    std::array<Rgb6, 16> palette{};
    for (int i = 0; i < 16; ++i) palette[i] = screen().palette_entry(i);
    return palette;
  }
  void Run(std::initializer_list<Key> keys) {
    for (const Key& key : keys) host().QueueKey(key);
    RunViewer(device(), table_);
  }

  PaletteTable table_;
  PaletteTable scheme1_table_;
  std::array<Rgb6, 16> scheme1_screen_{};
};

TEST_F(ViewerTest, ELowerCaseEAndEscapeLeaveAtOnce) {
  // Only the one key is queued: a viewer that waited for another would run out of keys.
  for (const Key& key : {Key("E"), Key("e"), CharKey(key_char::kEscape)}) {
    SCOPED_TRACE(::testing::PrintToString(key));
    EXPECT_NO_THROW(Run({key}));
    EXPECT_EQ(host().bells(), 0);
    EXPECT_EQ(table_.levels, scheme1_table_.levels);
    EXPECT_EQ(ScreenPalette(), scheme1_screen_);
  }
}

TEST_F(ViewerTest, SchemeOneAfterTwoBringsBackItsColours) {
  Run({"2", "E"});
  EXPECT_NE(table_.levels, scheme1_table_.levels);
  EXPECT_NE(ScreenPalette(), scheme1_screen_);
  Run({"1", "E"});
  EXPECT_EQ(ScreenPalette(), scheme1_screen_);
  // Scheme 1 leaves the table's entry 0 alone; entries 1 to 15 are its own again.
  for (int i = 1; i < kPaletteTableEntries; ++i) {
    EXPECT_EQ(table_.red(i), scheme1_table_.red(i)) << i;
    EXPECT_EQ(table_.green(i), scheme1_table_.green(i)) << i;
    EXPECT_EQ(table_.blue(i), scheme1_table_.blue(i)) << i;
  }
}

TEST_F(ViewerTest, SchemeThreeAfterTwoTurnsTheRandomColoursGrey) {
  Run({"2", "3", "E"});
  for (int i = 0; i < kPaletteTableEntries; ++i) {
    EXPECT_EQ(table_.red(i), table_.green(i));
    EXPECT_EQ(table_.red(i), table_.blue(i));
    const Rgb6 shown = ScreenPalette()[i];
    EXPECT_EQ(shown.red, table_.red(i));
    EXPECT_EQ(shown.green, table_.red(i));
    EXPECT_EQ(shown.blue, table_.red(i));
  }
}

TEST_F(ViewerTest, KeysOutsideTheTableRingTheBellAndChangeNothing) {
  const Key keys[] = {"4",
                      "X",
                      "x",
                      " ",
                      ScanKey(scan::kUp),
                      ScanKey(scan::kInsert),  // second character 'R': not the rotation
                      ScanKey(scan::kDelete),  // second character 'S': not a save
                      ScanKey(scan::kF1)};
  for (const Key& key : keys) {
    SCOPED_TRACE(::testing::PrintToString(key));
    const int bells_before = host().bells();
    Run({key, "E"});
    EXPECT_EQ(host().bells(), bells_before + 1);
    EXPECT_EQ(table_.levels, scheme1_table_.levels);
    EXPECT_EQ(ScreenPalette(), scheme1_screen_);
    EXPECT_TRUE(ChangesFromKnownPattern().empty());
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder().path()));
}

TEST_F(ViewerTest, KeysWaitingInTheBufferAreTakenOneAfterAnother) {
  Run({"X", "2", "X", "1", "E"});
  EXPECT_EQ(host().bells(), 2);
  EXPECT_EQ(ScreenPalette(), scheme1_screen_);
}

TEST_F(ViewerTest, TheKeyThatStopsTheRotationDoesNotLeave) {
  device().keys().Push("R");  // already waiting, so the viewer does not look at the keyboard
  host().Idle(1);             // the rotation's first look finds nothing: a second step
  host().QueueKey("E");       // stops the rotation
  host().QueueKey("E");       // leaves
  RunViewer(device(), table_);
  EXPECT_EQ(host().keys_left(), 0u);
  // Two steps: every entry shows what the entry two above it showed.
  for (int i = 0; i < kPaletteTableEntries; ++i) {
    const int from = (i + 2) % kPaletteTableEntries;
    EXPECT_EQ(table_.red(i), scheme1_table_.red(from)) << i;
    EXPECT_EQ(table_.blue(i), scheme1_table_.blue(from)) << i;
  }
}

TEST_F(ViewerTest, LowerCaseRotationKeyRotatesToo) {
  Run({"r", "x", "E"});
  EXPECT_EQ(host().bells(), 0);  // the "x" only stopped the rotation
  EXPECT_EQ(table_.red(0), scheme1_table_.red(1));
}

TEST_F(ViewerTest, SaveAndLoadKeysUseTheTypedFileName) {
  host().QueueKey("s");
  host().QueueText("night\r");
  host().QueueKey("2");
  host().QueueKey("l");
  host().QueueText("night\r");
  Run({"E"});
  ASSERT_TRUE(folder().Exists("night.PAL"));
  EXPECT_EQ(folder().Read("night.PAL").size(), 103u);
  EXPECT_EQ(table_.levels, scheme1_table_.levels);
  EXPECT_TRUE(ChangesFromKnownPattern().empty());  // the name panel was put back
}

}  // namespace
}  // namespace dotveil
