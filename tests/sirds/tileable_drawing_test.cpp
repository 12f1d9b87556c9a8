// Tileable pictures: the background's separation reduced to a divisor of the width, and rows that
// wrap round, so that two copies side by side keep every link the maps side by side ask for and
// decode across the join.
#include <gtest/gtest.h>

#include "sirds/linked_drawing.h"
#include "sirds/look_fixture.h"
#include "sirds/row_links.h"
#include "sirds/tileable_geometry.h"
#include "sirds/wide_dots.h"

namespace dotveil {
namespace {

struct TileCase {
  int width_px;
  bool cross_eyed;
  int background;  // the separation expected, 0: none fits
};

TEST(TileableGeometryTest, TheBackgroundSeparationBecomesTheNearestDivisorOfTheWidthBelowIt) {
  const TileCase cases[] = {{1000, false, 125}, {960, false, 120}, {130, false, 65},
                            {997, false, 0},    {960, true, 96},   {600, true, 100},
                            {125, false, 0}};
  for (const TileCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width_px << (c.cross_eyed ? " cross-eyed" : ""));
    const StereoGeometry asked(250, 1.0 / 3.0, c.cross_eyed);
    const std::optional<StereoGeometry> tile = TileableGeometry(asked, c.width_px);
    ASSERT_EQ(tile.has_value(), c.background != 0);
    if (!tile) continue;
    EXPECT_EQ(tile->Separation(0.0), c.background);
    EXPECT_EQ(tile->depth_of_field(), asked.depth_of_field());
    EXPECT_EQ(tile->cross_eyed(), c.cross_eyed);
    EXPECT_LT(tile->NearSeparation(), tile->FarSeparation());
  }
}

TEST(TileableDrawingTest,
     TwoCopiesSideBySideKeepTheLinksOfTheMapsSideBySideAndDecodeAcrossTheJoin) {
  constexpr int kWidth = 480, kHeight = 120;
  const DepthField sphere = testing::SphereField(kWidth, kHeight);
  DepthField doubled_map(2 * kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < 2 * kWidth; ++x) doubled_map.at(x, y) = sphere.at(x % kWidth, y);
  for (const bool cross_eyed : {false, true}) {
    SCOPED_TRACE(cross_eyed ? "cross-eyed" : "wall-eyed");
    const std::optional<StereoGeometry> geometry =
        TileableGeometry(StereoGeometry(250, 1.0 / 3.0, cross_eyed), kWidth);
    ASSERT_TRUE(geometry);
    double shares[2] = {0, 0};  // drawn to wrap round, and not
    for (const bool tileable : {true, false}) {
      OutwardColours<std::uint8_t> colours;
      colours.fresh = [](int y, std::span<const int> columns, std::span<std::uint8_t> row) {
        DrawWideDotPixels(4, y, columns, row);
      };
      colours.tileable = tileable;
      std::vector<std::uint8_t> tile(kWidth * kHeight);
      DrawLinkedStereogram<std::uint8_t>(sphere, *geometry, colours, tile, 1);
      std::vector<std::uint8_t> doubled(2 * kWidth * kHeight);
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < 2 * kWidth; ++x)
          doubled[static_cast<std::size_t>(y * 2 * kWidth + x)] =
              tile[static_cast<std::size_t>(y * kWidth + x % kWidth)];
      // Every link of the maps side by side, in the picture side by side.
      RowLinker linker(2 * kWidth, *geometry);
      long unequal = 0;
      for (int y = 0; y < kHeight; ++y) {
        const std::span<const int> same = linker.Link(doubled_map.row(y), y);
        for (int x = 0; x < 2 * kWidth; ++x)
          unequal +=
              doubled[static_cast<std::size_t>(y * 2 * kWidth + x)] !=
              doubled[static_cast<std::size_t>(y * 2 * kWidth + same[static_cast<std::size_t>(x)])];
      }
      const SeparationGrid decoded = DecodeSeparations(
          testing::KeysOf(doubled, 2 * kWidth, kHeight), SearchRangeOf(*geometry));
      long right = 0, points = 0;
      const int far = geometry->FarSeparation();
      for (int y = 0; y < kHeight; ++y)
        for (int x = kWidth - far; x < kWidth + far; ++x, ++points)
          right += std::abs(decoded.at(x, y) - geometry->Separation(doubled_map.at(x, y))) <= 1;
      shares[tileable ? 0 : 1] = static_cast<double>(right) / static_cast<double>(points);
      if (tileable)
        EXPECT_EQ(unequal, 0);
      else  // the same picture drawn without wrapping breaks at the join
        EXPECT_GT(unequal, kHeight * far / 2);
    }
    EXPECT_GE(shares[0], 0.9);
    EXPECT_GT(shares[0], shares[1] + 0.1);
  }
}

}  // namespace
}  // namespace dotveil
