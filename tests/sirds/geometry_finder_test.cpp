// The geometry found from a picture alone: the background's separation, the viewing and the eye
// separation of linked pictures drawn wall-eyed and cross-eyed at several geometries, and a
// reveal with what is found as good as one told the geometry.
#include "sirds/geometry_finder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "sirds/linked_drawing.h"
#include "sirds/look_fixture.h"
#include "sirds/wide_dots.h"

namespace dotveil {
namespace {

constexpr int kWidth = 640, kHeight = 240;

ColourGrid DrawnSphere(const StereoGeometry& geometry, const DepthField& sphere) {
  const FreshRow<std::uint8_t> fresh = [](int y, std::span<const int> columns,
                                          std::span<std::uint8_t> row) {
    DrawWideDotPixels(8, y, columns, row);
  };
  std::vector<std::uint8_t> picture(kWidth * kHeight);
  DrawLinkedStereogram<std::uint8_t>(sphere, geometry, fresh, picture, 1);
  return testing::KeysOf(picture, kWidth, kHeight);
}

// The correlation of the depth decoded with the geometry and the map's, over the pixels decoded.
double RevealedCorrelation(const ColourGrid& picture, const StereoGeometry& geometry,
                           const DepthField& map) {
  // The geometry being judged sets both the range searched and, below, the depth each separation
  // stands for, so a wrong one can lower the score twice.
  const SeparationGrid decoded = DecodeSeparations(picture, SearchRangeOf(geometry));
  std::vector<double> found, truth;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (decoded.at(x, y) != 0) {
        // A decoded 0 means that no separation was found, so such a pixel goes into neither
        // series. The two pushes stay together because Correlation pairs the series by index.
        found.push_back(geometry.DepthOfSeparation(decoded.at(x, y)));
        truth.push_back(map.at(x, y));
      }
  return testing::Correlation(found, truth);
}

struct FindCase {
  double eye_separation_px;
  double depth_of_field;
  bool cross_eyed;
};

TEST(GeometryFinderTest, FindsTheViewingAndTheEyeSeparationAndRevealsAsWellAsWhenTold) {
  const DepthField sphere = testing::SphereField(kWidth, kHeight);
  const FindCase cases[] = {{250, 1.0 / 3.0, false}, {250, 1.0 / 3.0, true},
                            {180, 1.0 / 3.0, false}, {300, 1.0 / 3.0, true},
                            {250, 0.5, false},       {250, 0.5, true}};
  for (const FindCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.eye_separation_px << " mu " << c.depth_of_field
                                      << (c.cross_eyed ? " cross-eyed" : ""));
    const StereoGeometry told(c.eye_separation_px, c.depth_of_field, c.cross_eyed);
    const ColourGrid picture = DrawnSphere(told, sphere);
    const std::optional<FoundGeometry> found = FindGeometry(picture, c.depth_of_field);
    // An empty result ends the whole test here, since the lines below read through the optional.
    ASSERT_TRUE(found);
    EXPECT_EQ(found->geometry.cross_eyed(), c.cross_eyed);
    // Depth 0 is the far plane, which SphereField leaves all around the sphere, so its separation
    // must be found exactly.
    EXPECT_EQ(found->background_separation, told.Separation(0.0));
    EXPECT_NEAR(found->geometry.eye_separation_px(), c.eye_separation_px, 3.0);
    const double when_told = RevealedCorrelation(picture, told, sphere);
    const double alone = RevealedCorrelation(picture, found->geometry, sphere);
    EXPECT_GE(alone, 0.9);
    // The loss against being told is bounded too: if the told geometry reaches 0.95, the found one
    // must reach 0.94, not just 0.9.
    EXPECT_GE(alone, when_told - 0.01);
  }
}

TEST(GeometryFinderTest, NoiseAndOneColourHaveNoGeometry) {
  ColourGrid noise(kWidth, kHeight);
  std::mt19937 random(3);
  // Pixels drawn independently from 64 colours match only by chance, and the fixed seed repeats
  // the same noise in every run.
  for (std::uint64_t& colour : noise.values) colour = random() % 64;
  EXPECT_FALSE(FindGeometry(noise));
  // In one colour all pairs match at all separations alike, so none stands out. The next picture
  // is also only 3 pixels wide.
  EXPECT_FALSE(FindGeometry(ColourGrid(kWidth, kHeight, 5)));
  EXPECT_FALSE(FindGeometry(ColourGrid(3, kHeight, 5)));
}

}  // namespace
}  // namespace dotveil
