// The geometry of a picture Netpbm's pamstereogram drew at 300 dpi, found from the picture alone:
// revealed with what is found, the depth follows the map as well as when the geometry is told.
#include <gtest/gtest.h>

#include "batch/peer_stereograms.h"
#include "linked/depth_reveal.h"
#include "pictures/stereogram_colours.h"
#include "sirds/geometry_finder.h"
#include "support/temp_folder.h"

namespace dotveil::testing {
namespace {

// The correlation of the revealed greys with the map's depth over the pixels revealed.
double RevealedCorrelation(const ColourGrid& picture, const StereoGeometry& geometry,
                           const GreyMap& map) {
  const RevealedDepth revealed = RevealDepth(picture, geometry);
  std::vector<double> found, truth;
  for (int y = 0; y < map.height_px; ++y)
    for (int x = 0; x < map.width_px; ++x) {
      const int grey = revealed.levels[static_cast<std::size_t>(y * map.width_px + x)];
      if (grey == kRevealedNoneGrey) continue;
      found.push_back(grey);
      truth.push_back(map.DepthAt(x, y));
    }
  return Correlation(found, truth);
}

TEST(FoundGeometryPeerTest, APamstereogramPictureAt300DpiIsRevealedAsWellAsWhenTold) {
  TempFolder folder;
  const GreyMap map = SphereMap(1000, 300);
  WritePgm(folder / "map.pgm", map);
  for (const bool cross_eyed : {false, true}) {
    SCOPED_TRACE(cross_eyed ? "cross-eyed" : "wall-eyed");
    ASSERT_TRUE(DrawWithPamstereogram(
        folder / "map.pgm",
        std::string("-color -dpi 300 -randomseed 5") + (cross_eyed ? " -crosseyed" : ""),
        folder / "peer.png"))
        << "pamstereogram and pamtopng (Debian's netpbm) are needed";
    const ColourGrid picture = ReadStereogramColours(folder / "peer.png");
    const std::optional<FoundGeometry> found = FindGeometry(picture);
    ASSERT_TRUE(found);
    const StereoGeometry told = StereoGeometry::FromInches(300, 2.5, 1.0 / 3.0, cross_eyed);
    EXPECT_EQ(found->geometry.cross_eyed(), cross_eyed);
    // pamstereogram's own separations lie a few percent beyond the formula's at this geometry
    // (384 pixels for the far plane rather than 375): the picture's are the ones found.
    EXPECT_NEAR(found->background_separation, told.Separation(0.0), 0.05 * told.Separation(0.0));
    const double when_told = RevealedCorrelation(picture, told, map);
    const double alone = RevealedCorrelation(picture, found->geometry, map);
    EXPECT_GE(alone, 0.9);
    EXPECT_GE(alone, when_told - 0.01);
  }
}

}  // namespace
}  // namespace dotveil::testing
