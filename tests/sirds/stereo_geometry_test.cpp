// The separations of a linked stereogram's geometry: the far and near planes where the geometry
// puts them, separations shrinking towards the viewer, the inverse giving the depth back, and
// the cross-eyed geometry as the wall-eyed one of the depth turned round.
#include "sirds/stereo_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dotveil {
namespace {

TEST(StereoGeometryTest, DefaultsAreAQuarterOfAThousandPixelsAndAThirdOfDepth) {
  const StereoGeometry geometry;
  EXPECT_DOUBLE_EQ(geometry.eye_separation_px(), 250.0);
  EXPECT_DOUBLE_EQ(geometry.depth_of_field(), 1.0 / 3.0);
  EXPECT_FALSE(geometry.cross_eyed());
  // The far plane at half the eye separation; the near plane at (1 - mu) E / (2 - mu).
  EXPECT_EQ(geometry.FarSeparation(), 125);
  EXPECT_EQ(geometry.NearSeparation(), 100);
  EXPECT_EQ(geometry.Separation(0.0), 125);
  EXPECT_EQ(geometry.Separation(1.0), 100);
}

struct GeometryCase {
  const char* name;
  double dpi;
  double eyesep;
  double mu;
};

class StereoGeometryCaseTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(StereoGeometryCaseTest, SeparationsShrinkTowardsTheViewerAndInvertBack) {
  const auto [name, dpi, eyesep, mu] = GetParam();
  const StereoGeometry geometry = StereoGeometry::FromInches(dpi, eyesep, mu, false);
  const double e = dpi * eyesep;
  EXPECT_DOUBLE_EQ(geometry.ExactSeparation(0.0), e / 2.0);
  EXPECT_NEAR(geometry.ExactSeparation(1.0), (1.0 - mu) * e / (2.0 - mu), 1e-9);
  double previous = geometry.ExactSeparation(0.0);
  for (int step = 1; step <= 64; ++step) {
    const double z = step / 64.0;
    const double s = geometry.ExactSeparation(z);
    EXPECT_LT(s, previous) << z;
    previous = s;
    EXPECT_NEAR(geometry.DepthOfSeparation(s), z, 1e-9) << z;
    // Rounded to the nearest pixel, never further than half of one away.
    EXPECT_LE(std::abs(geometry.Separation(z) - s), 0.5) << z;
  }
}

TEST_P(StereoGeometryCaseTest, CrossEyedIsTheDepthTurnedRound) {
  const auto [name, dpi, eyesep, mu] = GetParam();
  const StereoGeometry wall = StereoGeometry::FromInches(dpi, eyesep, mu, false);
  const StereoGeometry cross = StereoGeometry::FromInches(dpi, eyesep, mu, true);
  for (int step = 0; step <= 32; ++step) {
    const double z = step / 32.0;
    EXPECT_EQ(cross.Separation(z), wall.Separation(1.0 - z)) << z;
    EXPECT_NEAR(cross.DepthOfSeparation(cross.ExactSeparation(z)), z, 1e-9) << z;
  }
  // The drawn far and near planes keep their separations; the map's depths swap between them.
  EXPECT_EQ(cross.FarSeparation(), wall.FarSeparation());
  EXPECT_EQ(cross.NearSeparation(), wall.NearSeparation());
  EXPECT_EQ(cross.Separation(1.0), wall.FarSeparation());
}

INSTANTIATE_TEST_SUITE_P(Geometries, StereoGeometryCaseTest,
                         ::testing::Values(GeometryCase{"defaults", 100, 2.5, 1.0 / 3.0},
                                           GeometryCase{"dpi72_deep", 72, 2.5, 0.5},
                                           GeometryCase{"dpi300_shallow", 300, 2.2, 0.1},
                                           GeometryCase{"small_and_deepest", 40, 1.0, 0.9}),
                         [](const ::testing::TestParamInfo<GeometryCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace dotveil
