// The three palette schemes: the levels they write into the table and show on the screen.
#include "palette/palette_schemes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "support/temp_folder.h"
#include "support/test_host.h"

namespace dotveil {
namespace {

// Checks the table and the screen separately through InTable and Shown, because a scheme may write
// the two differently, as scheme 1 does for entry 0.
class PaletteSchemesTest : public ::testing::Test {
 protected:
  void SetUp() override { device_.SetScreenMode(ScreenMode::Graphics640x480); }

  Rgb6 Shown(int attribute) const { return device_.screen().palette_entry(attribute); }
  // Narrows each level to a byte so that it compares with a screen colour. This suits levels 0 to
  // 63; a negative one would wrap, -1 to 255.
  static Rgb6 InTable(const PaletteTable& table, int entry) {
    return Rgb6{static_cast<std::uint8_t>(table.red(entry)),
                static_cast<std::uint8_t>(table.green(entry)),
                static_cast<std::uint8_t>(table.blue(entry))};
  }
  static void Store(PaletteTable& table, int entry, Rgb6 colour) {
    table.red(entry) = colour.red;
    table.green(entry) = colour.green;
    table.blue(entry) = colour.blue;
  }

  testing::TestHost host_;
  testing::TempFolder folder_;
  Device device_{host_, folder_.path()};
  PaletteTable table_;
};

TEST_F(PaletteSchemesTest, StandardSchemeIsYellowAndBlueRampsWithTableEntryZeroUntouched) {
  // Levels that no entry of scheme 1 has, so a write to table entry 0 would be noticed.
  const Rgb6 kept{7, 8, 9};
  Store(table_, 0, kept);
  // Attribute 0 starts out coloured, so the black expected below must have been set by the scheme.
  device_.SetPaletteEntry(0, 20, 30, 40);
  ApplyStandardPalette(device_, table_);

  const std::array<Rgb6, 16> expected = {{{0, 0, 0},
                                          {63, 63, 0},
                                          {59, 59, 0},
                                          {55, 55, 0},
                                          {51, 51, 0},
                                          {47, 47, 0},
                                          {43, 43, 0},
                                          {39, 39, 0},
                                          {35, 35, 0},
                                          {0, 0, 36},
                                          {0, 0, 40},
                                          {0, 0, 44},
                                          {0, 0, 48},
                                          {0, 0, 52},
                                          {0, 0, 56},
                                          {0, 0, 60}}};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(Shown(i), expected[i]) << "attribute " << i;
    // Table entry 0 is left out here, since it keeps its old levels while the screen shows black.
    if (i > 0) {
      EXPECT_EQ(InTable(table_, i), expected[i]) << "entry " << i;
    }
  }
  EXPECT_EQ(InTable(table_, 0), kept);
}

TEST_F(PaletteSchemesTest, GreyAfterStandardGivesTheKnownGreysAndIsStable) {
  ApplyStandardPalette(device_, table_);
  ApplyGreyPalette(device_, table_);
  // Each grey is 0.30 red + 0.59 green + 0.11 blue, rounded. Entry 1 (63, 63, 0) gives 56.07, so
  // 56; entry 9 (0, 0, 36) gives 3.96, so 4; entry 15 (0, 0, 60) gives 6.6, so 7.
  const std::array<int, 16> greys = {0, 56, 53, 49, 45, 42, 38, 35, 31, 4, 4, 5, 5, 6, 6, 7};
  for (int i = 0; i < 16; ++i) {
    const auto g = static_cast<std::uint8_t>(greys[i]);
    EXPECT_EQ(Shown(i), (Rgb6{g, g, g})) << "attribute " << i;
    EXPECT_EQ(InTable(table_, i), (Rgb6{g, g, g})) << "entry " << i;
  }

  const PaletteTable once = table_;
  // The weights add up to 1, so a colour that is already grey comes out as itself.
  ApplyGreyPalette(device_, table_);
  EXPECT_EQ(table_.levels, once.levels);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Shown(i), InTable(once, i));
}

TEST_F(PaletteSchemesTest, GreyUsesSinglePrecisionWeights) {
  struct Case {
    Rgb6 colour;
    int grey;
  };
  // Decimal weights would give 6 and 4 for the first two.
  const Case cases[] = {{{0, 0, 50}, 5}, {{0, 5, 5}, 3},  {{63, 63, 63}, 63},
                        {{0, 0, 0}, 0},  {{10, 0, 0}, 3}, {{0, 63, 0}, 37}};
  for (const Case& c : cases) {
    // Only entry 4 is set anew for each case; the scheme still runs over the whole table.
    Store(table_, 4, c.colour);
    ApplyGreyPalette(device_, table_);
    const auto g = static_cast<std::uint8_t>(c.grey);
    EXPECT_EQ(InTable(table_, 4), (Rgb6{g, g, g}))
        << int{c.colour.red} << "," << int{c.colour.green} << "," << int{c.colour.blue};
    EXPECT_EQ(Shown(4), (Rgb6{g, g, g}));
  }
}

TEST_F(PaletteSchemesTest, RandomSchemeDrawsFortyEightLevelsOfOneToSixtyThree) {
  device_.SeedRandom(12345.67);
  // A copy, taken after seeding and before the scheme draws, so both generators start from the
  // same state and the copy can foretell each level.
  RandomGenerator reference = device_.random();
  ApplyRandomPalette(device_, table_);

  for (int i = 0; i < 16; ++i) {
    // Filled in the order red, green, blue, entry by entry. The draws have to be made in that
    // order to match: a number r gives floor(63r) + 1, so 0 gives 1 and 0.5 gives 32.
    Rgb6 expected;
    for (std::uint8_t* level : {&expected.red, &expected.green, &expected.blue})
      *level = static_cast<std::uint8_t>(
          std::floor(static_cast<double>(reference.RandomNumber()) * 63.0) + 1);
    EXPECT_EQ(InTable(table_, i), expected) << "entry " << i;
    EXPECT_EQ(Shown(i), expected) << "attribute " << i;
  }
  EXPECT_EQ(device_.random().state(), reference.state()) << "exactly 48 numbers drawn";
}

TEST_F(PaletteSchemesTest, RandomSchemeNeverGivesLevelZero) {
  // The generator is not seeded again between rounds, so the draws run on: 200 x 48 = 9600 levels
  // are checked.
  for (int round = 0; round < 200; ++round) {
    ApplyRandomPalette(device_, table_);
    for (std::int16_t level : table_.levels) {
      ASSERT_GE(level, 1);
      ASSERT_LE(level, 63);
    }
  }
}

TEST_F(PaletteSchemesTest, RandomEntryZeroSurvivesStandardSchemeInTheTableOnly) {
  ApplyRandomPalette(device_, table_);
  // Kept before scheme 1 runs, to show that the scheme leaves it in the table.
  const Rgb6 random_zero = InTable(table_, 0);
  ApplyStandardPalette(device_, table_);
  EXPECT_EQ(Shown(0), (Rgb6{0, 0, 0}));
  EXPECT_EQ(InTable(table_, 0), random_zero);

  ApplyGreyPalette(device_, table_);
  // Worked out from the random levels in the table. Had the grey scheme started from the black on
  // the screen, attribute 0 would stay 0. The weights are single precision widened to double, as
  // in the test of the weights above.
  const auto g =
      static_cast<std::uint8_t>(std::nearbyint(random_zero.red * static_cast<double>(0.30f) +
                                               random_zero.green * static_cast<double>(0.59f) +
                                               random_zero.blue * static_cast<double>(0.11f)));
  EXPECT_EQ(Shown(0), (Rgb6{g, g, g}));
}

}  // namespace
}  // namespace dotveil
