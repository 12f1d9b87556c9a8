// Tileable pictures: the background's separation reduced to a divisor of the width, and rows that
// wrap round, so that two copies side by side decode across the join and keep the shape.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "sirds/linked_drawing.h"
#include "sirds/look_fixture.h"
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

// The tile drawn with the dots of seed 4, wrapping round or not.
std::vector<std::uint8_t> DrawTile(const DepthField& map, const StereoGeometry& geometry,
                                   bool tileable) {
  OutwardColours<std::uint8_t> colours;
  colours.fresh = [](int y, std::span<const int> columns, std::span<std::uint8_t> row) {
    DrawWideDotPixels(4, y, columns, row);
  };
  colours.tileable = tileable;
  std::vector<std::uint8_t> tile(static_cast<std::size_t>(map.width_px() * map.height_px()));
  DrawLinkedStereogram<std::uint8_t>(map, geometry, colours, tile, 1);
  return tile;
}

// Two of the map side by side.
DepthField SideBySide(const DepthField& map) {
  DepthField doubled(2 * map.width_px(), map.height_px());
  for (int y = 0; y < map.height_px(); ++y)
    for (int x = 0; x < 2 * map.width_px(); ++x) doubled.at(x, y) = map.at(x % map.width_px(), y);
  return doubled;
}

// Two of the tile side by side.
std::vector<std::uint8_t> SideBySide(const std::vector<std::uint8_t>& tile, int width_px) {
  std::vector<std::uint8_t> doubled(2 * tile.size());
  for (std::size_t i = 0; i < doubled.size(); ++i) {
    const std::size_t y = i / (2 * static_cast<std::size_t>(width_px)),
                      x = i % (2 * static_cast<std::size_t>(width_px));
    doubled[i] = tile[y * static_cast<std::size_t>(width_px) + x % static_cast<std::size_t>(width_px)];
  }
  return doubled;
}

// The share of the points of columns first to end whose decoded separation is within a pixel
// of the map's.
double RecoveredShare(const SeparationGrid& decoded, const DepthField& map,
                      const StereoGeometry& geometry, int first, int end,
                      bool shape_only = false) {
  long right = 0, points = 0;
  for (int y = 0; y < map.height_px(); ++y)
    for (int x = first; x < end; ++x) {
      if (shape_only && map.at(x, y) == 0.0) continue;
      ++points;
      right += std::abs(decoded.at(x, y) - geometry.Separation(map.at(x, y))) <= 1;
    }
  return static_cast<double>(right) / static_cast<double>(points);
}

TEST(TileableDrawingTest, TwoCopiesSideBySideDecodeAcrossTheJoinAndKeepTheShape) {
  constexpr int kWidth = 480, kHeight = 120;
  const DepthField sphere = testing::SphereField(kWidth, kHeight);
  const DepthField doubled_map = SideBySide(sphere);
  for (const bool cross_eyed : {false, true}) {
    SCOPED_TRACE(cross_eyed ? "cross-eyed" : "wall-eyed");
    const std::optional<StereoGeometry> geometry =
        TileableGeometry(StereoGeometry(250, 1.0 / 3.0, cross_eyed), kWidth);
    ASSERT_TRUE(geometry);
    const int far = geometry->FarSeparation();
    double join[2] = {0, 0}, shape[2] = {0, 0};  // drawn to wrap round, and not
    for (const bool tileable : {true, false}) {
      const std::vector<std::uint8_t> tile = DrawTile(sphere, *geometry, tileable);
      const std::vector<std::uint8_t> doubled = SideBySide(tile, kWidth);
      const SeparationGrid decoded = DecodeSeparations(
          testing::KeysOf(doubled, 2 * kWidth, kHeight), SearchRangeOf(*geometry));
      join[tileable ? 0 : 1] =
          RecoveredShare(decoded, doubled_map, *geometry, kWidth - far, kWidth + far);
      shape[tileable ? 0 : 1] =
          RecoveredShare(decoded, doubled_map, *geometry, 0, 2 * kWidth, true);
    }
    EXPECT_GE(join[0], 0.9);
    EXPECT_GT(join[0], join[1] + 0.1);
    // Wrapping round keeps the shape as well as a picture drawn without.
    EXPECT_GE(shape[0], shape[1] - 0.02);
  }
}

TEST(TileableDrawingTest, RowsOfTheFarPlaneAloneKeepEveryLinkAcrossTheJoin) {
  constexpr int kWidth = 480, kHeight = 8;
  DepthField flat(kWidth, kHeight);
  const std::optional<StereoGeometry> geometry =
      TileableGeometry(StereoGeometry(250, 1.0 / 3.0, false), kWidth);
  ASSERT_TRUE(geometry);
  const std::vector<std::uint8_t> tile = DrawTile(flat, *geometry, true);
  const int far = geometry->FarSeparation();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      ASSERT_EQ(tile[static_cast<std::size_t>(y * kWidth + x)],
                tile[static_cast<std::size_t>(y * kWidth + (x + far) % kWidth)])
          << x << ", " << y;
}

}  // namespace
}  // namespace dotveil
