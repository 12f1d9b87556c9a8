// The geometry of a picture Netpbm's pamstereogram drew at 300 dpi, found from the picture alone:
// revealed with what is found, the depth follows the map as well as when the geometry is told;
// and dotveil-render --reveal given only the picture does the same, for pamstereogram's pictures
// and Dotveil's cross-eyed ones.
#include <gtest/gtest.h>
#include <png.h>

#include "batch/batch_fixture.h"
#include "batch/peer_stereograms.h"
#include "linked/depth_reveal.h"
#include "pictures/png_fixture.h"
#include "pictures/png_picture.h"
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

// The correlation with the map's depth of the grey picture --reveal wrote, over its pixels
// revealed.
double WrittenCorrelation(const std::filesystem::path& revealed_png, const GreyMap& map) {
  const PngPicture revealed = ReadPngPicture(revealed_png);
  std::vector<double> found, truth;
  for (int y = 0; y < map.height_px; ++y)
    for (int x = 0; x < map.width_px; ++x) {
      const int grey = revealed.Sample(x, y, 0);
      if (grey == kRevealedNoneGrey) continue;
      found.push_back(grey);
      truth.push_back(map.DepthAt(x, y));
    }
  return Correlation(found, truth);
}

struct AloneCase {
  const char* name;
  bool peer;                      // drawn by pamstereogram at 300 dpi, or by Dotveil cross-eyed
  const char* mode;               // what the result line names
  std::vector<std::string> told;  // the geometry it was drawn with
};

TEST(FoundGeometryPeerTest, RevealGivenOnlyThePictureFindsItsGeometry) {
  const GreyMap map = SphereMap(1000, 300);
  for (const AloneCase& c :
       {AloneCase{"pamstereogram_300_dpi", true, "wall-eyed", {"--dpi", "300"}},
        AloneCase{"dotveil_cross_eyed", false, "cross-eyed", {"--cross-eyed"}}}) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    WritePgm(folder / "map.pgm", map);
    if (c.peer) {
      ASSERT_TRUE(DrawWithPamstereogram(folder / "map.pgm", "-color -dpi 300 -randomseed 5",
                                        folder / "picture.png"))
          << "pamstereogram and pamtopng (Debian's netpbm) are needed";
    } else {
      WritePng(
          folder / "map.png",
          {map.width_px, map.height_px, PNG_COLOR_TYPE_GRAY, 8, false, 0, [&](int x, int y, int) {
             return map.levels[static_cast<std::size_t>(y * map.width_px + x)];
           }});
      const CliResult drawn =
          RunCli({(folder / "map.png").string(), "-o", (folder / "picture.png").string(),
                  "--method", "sirds", "--cross-eyed", "--seed", "2"});
      ASSERT_EQ(drawn.status, 0) << drawn.err;
    }
    const CliResult alone = RunCli(
        {"--reveal", (folder / "picture.png").string(), "-o", (folder / "alone.png").string()});
    ASSERT_EQ(alone.status, 0) << alone.err;
    EXPECT_NE(alone.out.find(std::string("geometry found: the background repeats at ")),
              std::string::npos)
        << alone.out;
    EXPECT_NE(alone.out.find(std::string(", ") + c.mode + ", depth of field 0.333 assumed"),
              std::string::npos)
        << alone.out;
    std::vector<std::string> told{"--reveal", (folder / "picture.png").string(), "-o",
                                  (folder / "told.png").string()};
    told.insert(told.end(), c.told.begin(), c.told.end());
    ASSERT_EQ(RunCli(told).status, 0);
    const double found = WrittenCorrelation(folder / "alone.png", map);
    EXPECT_GE(found, 0.9);
    EXPECT_GE(found, WrittenCorrelation(folder / "told.png", map) - 0.01);
  }
}

}  // namespace
}  // namespace dotveil::testing
