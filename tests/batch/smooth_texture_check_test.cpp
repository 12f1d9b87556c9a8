// A smooth texture of many colours, whose 8-bit levels stay the same over long runs of pixels,
// drawn by the linked method on steps in depth: neighbouring chains keep unequal colours, so the
// check finds nearly every point's own separation rather than a neighbour's.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "linked/linked_check.h"
#include "linked/linked_render.h"

namespace dotveil {
namespace {

constexpr int kWidthPx = 480;
constexpr int kHeightPx = 120;

// A tile of many colours whose levels each stay the same over a run of kRunPx pixels, across
// and down, as a smooth texture's do once they are rounded to 8 bits.
constexpr int kRunPx = 6;
RgbPicture GentleTile() {
  RgbPicture tile{252, 60, {}};
  for (int y = 0; y < tile.height_px; ++y)
    for (int x = 0; x < tile.width_px; ++x)
      tile.pixels.push_back({static_cast<std::uint8_t>(100 + x / kRunPx),
                             static_cast<std::uint8_t>(80 + y / kRunPx), 120});
  return tile;
}

struct MapCase {
  const char* name;
  std::function<double(int x, int y)> depth;
  bool cross_eyed;
};

class SmoothTextureCheckTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(SmoothTextureCheckTest, RecoversNearlyEveryPoint) {
  const MapCase& c = GetParam();
  DepthField field(kWidthPx, kHeightPx);
  for (int y = 0; y < kHeightPx; ++y)
    for (int x = 0; x < kWidthPx; ++x) field.at(x, y) = c.depth(x, y);
  LinkedSettings settings;
  settings.geometry = StereoGeometry(250, 1.0 / 3.0, c.cross_eyed);
  settings.seed = 3;
  settings.texture = GentleTile();
  const LinkedPicture picture =
      RenderLinkedPicture(field, {kWidthPx, kHeightPx}, settings, RenderSettings{});
  const DepthCheck check =
      CheckLinkedStereogram(ColoursOfLinkedPicture(picture, 0), field, settings.geometry);
  ASSERT_GT(check.points, 0);
  EXPECT_GE(static_cast<double>(check.recovered) / check.points, 0.99);
}

double Steps(int x, int) { return (x >= 120 && x < 200) || (x >= 300 && x < 380) ? 1.0 : 0.0; }

INSTANTIATE_TEST_SUITE_P(Maps, SmoothTextureCheckTest,
                         ::testing::Values(MapCase{"steps", Steps, false},
                                           MapCase{"steps_cross_eyed", Steps, true}),
                         [](const ::testing::TestParamInfo<MapCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace dotveil
