// The palette rotation: one attribute down per step, until a key, which is used up.
#include <gtest/gtest.h>

#include "palette/palette_rotation.h"
#include "palette/palette_schemes.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace dotveil {
namespace {

// Fills only the table before each test and leaves the screen's palette alone, so the checks on
// the screen hold only if the rotation itself sets all 16 attributes.
class PaletteRotationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_.SetScreenMode(ScreenMode::Graphics640x480);
    // Distinct levels in every channel, so a swapped channel or a wrong shift shows.
    for (int i = 0; i < 16; ++i) {
      table_.red(i) = static_cast<std::int16_t>(i);
      table_.green(i) = static_cast<std::int16_t>(20 + i);
      table_.blue(i) = static_cast<std::int16_t>(63 - i);
    }
  }

  // Table and screen show the starting palette moved down by `steps` attributes.
  void ExpectRotatedBy(const PaletteTable& start, int steps) const {
    for (int i = 0; i < 16; ++i) {
      // Entry i now holds what stood `steps` places above it, wrapping at 16: after one step entry
      // 0 has the old entry 1 and entry 15 the old entry 0.
      const int from = (i + steps) % 16;
      EXPECT_EQ(table_.red(i), start.red(from)) << "entry " << i;
      EXPECT_EQ(table_.green(i), start.green(from)) << "entry " << i;
      EXPECT_EQ(table_.blue(i), start.blue(from)) << "entry " << i;
      const Rgb6 shown = device_.screen().palette_entry(i);
      EXPECT_EQ(shown.red, start.red(from)) << "attribute " << i;
      EXPECT_EQ(shown.green, start.green(from)) << "attribute " << i;
      EXPECT_EQ(shown.blue, start.blue(from)) << "attribute " << i;
    }
  }

  testing::TestHost host_;
  testing::TempFolder folder_;
  Device device_{host_, folder_.path()};
  PaletteTable table_;
};

TEST_F(PaletteRotationTest, WaitingKeyStopsAfterExactlyOneStepAndIsConsumed) {
  // Copied first, since the rotation changes table_ in place.
  const PaletteTable start = table_;
  host_.QueueKey(CharKey('x'));
  host_.QueueKey(CharKey('y'));
  RotatePalette(device_, table_);
  ExpectRotatedBy(start, 1);
  // One pause for each step. The step comes before the look for a key, so even a key already
  // waiting lets one step through.
  EXPECT_EQ(host_.pauses(), 1);
  EXPECT_EQ(host_.keys_left(), 1u) << "only the stopping key is taken";
  EXPECT_EQ(device_.ReadKey(), CharKey('y'));
}

TEST_F(PaletteRotationTest, RunsOneStepPerLookWithoutAKey) {
  const PaletteTable start = table_;
  // Four looks find nothing and the fifth finds the key, which makes five steps.
  host_.Idle(4);
  host_.QueueKey(CharKey('r'));
  RotatePalette(device_, table_);
  EXPECT_EQ(host_.pauses(), 5);
  ExpectRotatedBy(start, 5);
}

TEST_F(PaletteRotationTest, SixteenStepsRestoreTableAndScreen) {
  const PaletteTable start = table_;
  // 15 empty looks and the one that finds the key make 16 steps, a full circle.
  host_.Idle(15);
  host_.QueueKey(CharKey(key_char::kEscape));
  RotatePalette(device_, table_);
  EXPECT_EQ(host_.pauses(), 16);
  EXPECT_EQ(table_.levels, start.levels);
  ExpectRotatedBy(start, 0);
}

TEST_F(PaletteRotationTest, RandomEntryZeroHiddenByStandardSchemeComesBackOnAttributeFifteen) {
  ApplyRandomPalette(device_, table_);
  // Taken before scheme 1 overwrites entries 1 to 15. Entry 0 stays random in the table while the
  // screen shows black there.
  const PaletteTable random = table_;
  ApplyStandardPalette(device_, table_);
  ASSERT_EQ(device_.screen().palette_entry(0), (Rgb6{0, 0, 0}));

  host_.QueueKey(CharKey('x'));
  RotatePalette(device_, table_);
  const Rgb6 fifteen = device_.screen().palette_entry(15);
  // The step moves the table's entry 0, not the black on the screen, round to attribute 15.
  EXPECT_EQ(fifteen.red, random.red(0));
  EXPECT_EQ(fifteen.green, random.green(0));
  EXPECT_EQ(fifteen.blue, random.blue(0));
  // Attribute 0 now shows what scheme 1 gave attribute 1.
  EXPECT_EQ(device_.screen().palette_entry(0), (Rgb6{63, 63, 0}));
}

}  // namespace
}  // namespace dotveil
