// The linked drawing judged from its pictures alone: the pixels the geometry links are equal,
// an independent decoder finds the separations the geometry gives, crossed eyes see the depth
// turned round, no point hidden from one eye is linked, the guides sit where stated.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <random>

#include "batch/batch_fixture.h"
#include "batch/linked_fixture.h"
#include "pictures/png_fixture.h"
#include "linked/hidden_text.h"
#include "support/temp_folder.h"

namespace dotveil::testing {
namespace {

namespace fs = std::filesystem;

// The maps the tests draw, as files and as the depths the files hold.
struct MapCase {
  const char* name;
  KnownDepth (*write)(const fs::path& folder);  // writes map.png (or nothing, for the text)
  std::vector<std::string> options;             // besides the input, -o and --seed
};

// Height of a hemisphere of radius 200 pixels centred at (320, 240): 1 at the centre and 0.8 at
// (440, 240), where 1 - 120 * 120 / (200 * 200) is 0.64. Outside the circle the value under the
// root would be negative, so the plane is 0 there.
double SphereZ(int x, int y) {
  const double dx = x - 320.0, dy = y - 240.0, radius = 200.0;
  const double inside = 1.0 - (dx * dx + dy * dy) / (radius * radius);
  return inside > 0.0 ? std::sqrt(inside) : 0.0;
}

// The returned depth goes through the same rounding to 8 bits as the file, so the tests expect
// what the file holds and not the exact hemisphere: at (420, 240) the height 0.8660 is stored as
// 221 and returned as 221 / 255 = 0.8667.
KnownDepth WriteSphere(const fs::path& folder) {
  const auto level = [](int x, int y) { return static_cast<int>(std::lround(SphereZ(x, y) * 255)); };
  WritePng(folder / "map.png",
           {640, 480, PNG_COLOR_TYPE_GRAY, 8, false, 0, [level](int x, int y, int) { return level(x, y); }});
  return {640, 480, [level](int x, int y) { return level(x, y) / 255.0; }};
}

// Depth rising across the picture in 16-bit steps, far finer than a pixel of separation.
KnownDepth WriteRamp16(const fs::path& folder) {
  constexpr int kWidth = 900;
  // Dividing by kWidth - 1 puts level 0 in column 0 and level 65535 in column 899, about 73 levels
  // a column. At the default geometry the separation falls only from 125 to 100 pixels over the
  // whole width.
  const auto level = [](int x, int) { return static_cast<int>(std::lround(x * 65535.0 / (kWidth - 1))); };
  WritePng(folder / "map.png",
           {kWidth, 240, PNG_COLOR_TYPE_GRAY, 16, false, 0, [level](int x, int y, int) { return level(x, y); }});
  return {kWidth, 240, [level](int x, int y) { return level(x, y) / 65535.0; }};
}

// Writes no file: the depth comes from the renderer's own HiddenTextDepth, so the text case judges
// how pixels are linked, not the form of the letters. The word must be the one Draw passes, and
// the size the program's default, as Draw gives no --size.
KnownDepth HiddenText(const fs::path&) {
  const DepthField field = HiddenTextDepth(HiddenTextCharacters("HELLO-3D"), {640, 480}, 125);
  return {640, 480, [field](int x, int y) { return static_cast<double>(field.at(x, y)); }};
}

// The options of a case go to the program through Draw and to the expected geometry through
// ViewOf, so one that changes separations has to be understood by both.
const MapCase kMaps[] = {
    {"sphere", WriteSphere, {}},
    {"sphere_cross_eyed", WriteSphere, {"--cross-eyed"}},
    {"ramp16", WriteRamp16, {}},
    {"ramp16_deep_72dpi", WriteRamp16, {"--dpi", "72", "--depth", "0.5"}},
    {"hidden_text", HiddenText, {}},
};

// Rebuilds the expected geometry from the command-line options and ignores those it does not know.
// A value must follow --dpi and --depth, as it is read from the next element. At 72 dpi the eyes
// are 180 pixels apart, and --depth 0.5 then gives separations from 90 (far) down to 60 (near).
ViewGeometry ViewOf(const std::vector<std::string>& options) {
  ViewGeometry view;
  double dpi = 100.0;
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (options[i] == "--cross-eyed") view.cross_eyed = true;
    if (options[i] == "--dpi") dpi = std::stod(options[i + 1]);
    if (options[i] == "--depth") view.mu = std::stod(options[i + 1]);
  }
  view.e = 2.5 * dpi;
  return view;
}

// Draws the case's map with extra options; the picture read back.
PictureKeys Draw(const MapCase& map, const TempFolder& folder, const std::vector<std::string>& extra) {
  std::vector<std::string> arguments = {"-o", (folder / "out.png").string(), "--seed", "7"};
  if (map.write == HiddenText) {
    // One word, so one line of letters as wide as the picture allows, as in HiddenText.
    arguments.insert(arguments.end(), {"--text", "HELLO-3D"});
  } else {
    arguments.insert(arguments.end(), {(folder / "map.png").string(), "--method", "sirds"});
  }
  arguments.insert(arguments.end(), map.options.begin(), map.options.end());
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  const CliResult result = RunCli(arguments);
  // ASSERT_EQ cannot be used in a function that returns a value, so the picture is still read
  // after a failed run.
  EXPECT_EQ(result.status, 0) << result.err;
  return ReadPictureKeys(folder / "out.png");
}

class LinkedMapTest : public ::testing::TestWithParam<MapCase> {};

// Goes from the geometry to the picture: PairOf gives the two columns where the eyes see a point,
// and these must hold one colour. Points whose pair leaves the picture, or that one eye cannot
// see, are left out.
TEST_P(LinkedMapTest, EveryPairThatTheGeometryLinksHasOneColour) {
  TempFolder folder;
  const KnownDepth depth = GetParam().write(folder.path());
  const PictureKeys picture = Draw(GetParam(), folder, {});
  ASSERT_EQ(picture.width_px, depth.width_px);
  ASSERT_EQ(picture.height_px, depth.height_px);
  const ViewGeometry view = ViewOf(GetParam().options);
  int linked = 0, unequal = 0;
  for (int y = 0; y < depth.height_px; ++y)
    for (int x = 0; x < depth.width_px; ++x) {
      const PixelPair pair = PairOf(view, depth.z(x, y), x, y);
      if (pair.left < 0 || pair.right >= depth.width_px || !BothEyesSee(depth, view, x, y))
        continue;
      ++linked;
      if (picture.at(pair.left, y) != picture.at(pair.right, y)) ++unequal;
    }
  EXPECT_EQ(unequal, 0) << "of " << linked << " linked pairs";
  // Keeps the test from passing on nothing: if the filter dropped nearly all points, unequal would
  // be 0 as well. For a 640 x 480 map more than 153600 pairs have to be compared.
  EXPECT_GT(linked, depth.width_px * depth.height_px / 2);
}

// Goes the other way, from the picture to the geometry: a separation found by colour equality
// alone is compared with the map's. The noise texture matters, since with few colours unrelated
// pixels would often match at a shorter distance.
TEST_P(LinkedMapTest, DecodedSeparationsFollowTheGeometryWithinAPixel) {
  TempFolder folder;
  const KnownDepth depth = GetParam().write(folder.path());
  WriteNoiseTexture(folder / "noise.png");
  const PictureKeys picture = Draw(GetParam(), folder, {"--texture", (folder / "noise.png").string()});
  const ViewGeometry view = ViewOf(GetParam().options);
  // Crossed eyes swap the ends, giving the far depth 100 pixels and the near one 125 at the
  // defaults, hence min and max.
  const int near = std::min(view.SeparationAt(0.0), view.SeparationAt(1.0));
  const int far = std::max(view.SeparationAt(0.0), view.SeparationAt(1.0));
  constexpr int kWindow = 1;
  int judged = 0, followed = 0;
  for (int y = 0; y < depth.height_px; ++y)
    for (int x = 0; x + far + kWindow < depth.width_px; ++x) {
      ++judged;
      const int d = DecodedSeparation(picture, x, y, near - 2, far + 2, kWindow);
      // A point without a match stays in judged, so it counts against the 95 percent.
      if (d == 0) continue;
      // The decoder starts at the pair's left pixel, while the depth belongs to the point between
      // the two. For d = 125 the centre is x + 63, which undoes PairOf on odd rows and lands one
      // column further right on even rows.
      const int centre = x + (d + 1) / 2;
      if (std::abs(d - view.SeparationAt(depth.z(centre, y))) <= 1) ++followed;
    }
  EXPECT_GE(followed, judged * 0.95) << followed << " of " << judged;
  std::printf("%s: decoded within a pixel at %.1f%% of the points\n", GetParam().name,
              100.0 * followed / judged);
}

INSTANTIATE_TEST_SUITE_P(Maps, LinkedMapTest, ::testing::ValuesIn(kMaps),
                         [](const ::testing::TestParamInfo<MapCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

// Crossed eyes draw depth z as 1 - z, which in 8-bit levels is 255 - level, so under one seed the
// two files must be identical. The third picture, the same sphere seen wall-eyed, must differ,
// which shows that --cross-eyed has an effect.
TEST(LinkedDrawingTest, CrossEyedIsTheWallEyedPictureOfTheDepthTurnedRound) {
  TempFolder folder;
  const auto level = [](int x, int y) { return static_cast<int>(std::lround(SphereZ(x, y) * 255)); };
  WritePng(folder / "sphere.png", {640, 480, PNG_COLOR_TYPE_GRAY, 8, false, 0,
                                   [level](int x, int y, int) { return level(x, y); }});
  WritePng(folder / "turned.png", {640, 480, PNG_COLOR_TYPE_GRAY, 8, false, 0,
                                   [level](int x, int y, int) { return 255 - level(x, y); }});
  const std::string seed = "42";
  ASSERT_EQ(RunCli({(folder / "sphere.png").string(), "-o", (folder / "cross.png").string(),
                    "--method", "sirds", "--cross-eyed", "--seed", seed})
                .status,
            0);
  ASSERT_EQ(RunCli({(folder / "turned.png").string(), "-o", (folder / "wall.png").string(),
                    "--method", "sirds", "--seed", seed})
                .status,
            0);
  ASSERT_EQ(RunCli({(folder / "sphere.png").string(), "-o", (folder / "plain.png").string(),
                    "--method", "sirds", "--seed", seed})
                .status,
            0);
  EXPECT_EQ(folder.Read("cross.png"), folder.Read("wall.png"));
  EXPECT_NE(folder.Read("cross.png"), folder.Read("plain.png"));
}

// At the default geometry a line of sight from a far point rises by 0.048 of the depth per pixel,
// so the bar can block it up to 20 pixels away. Columns 260 to 279 and 360 to 379 are therefore
// hidden from one eye: 40 in each row, twice the bound set below.
TEST(LinkedDrawingTest, NoPointHiddenFromOneEyeIsLinked) {
  TempFolder folder;
  // A near bar over the far plane: beside its edges, far points are hidden from one eye.
  const auto z = [](int x, int) { return x >= 280 && x < 360 ? 1.0 : 0.0; };
  WritePng(folder / "bar.png", {640, 120, PNG_COLOR_TYPE_GRAY, 8, false, 0,
                                [z](int x, int y, int) { return static_cast<int>(z(x, y) * 255); }});
  WriteNoiseTexture(folder / "noise.png");
  ASSERT_EQ(RunCli({(folder / "bar.png").string(), "-o", (folder / "out.png").string(),
                    "--method", "sirds", "--texture", (folder / "noise.png").string()})
                .status,
            0);
  const PictureKeys picture = ReadPictureKeys(folder / "out.png");
  const KnownDepth depth{640, 120, z};
  const ViewGeometry view;
  int hidden = 0, linked_anyway = 0;
  for (int y = 0; y < depth.height_px; ++y)
    for (int x = 0; x < depth.width_px; ++x) {
      const PixelPair pair = PairOf(view, depth.z(x, y), x, y);
      if (pair.left < 0 || pair.right >= depth.width_px || BothEyesSee(depth, view, x, y)) continue;
      ++hidden;
      // Equal colours are taken for a link, which works because the noise texture makes a chance
      // match very unlikely.
      if (picture.at(pair.left, y) == picture.at(pair.right, y)) ++linked_anyway;
    }
  EXPECT_GT(hidden, 20 * depth.height_px);
  EXPECT_EQ(linked_anyway, 0) << "of " << hidden << " hidden points";
}

struct GuideCase {
  const char* name;
  std::vector<std::string> options;
  int separation;  // E / 2
};

class GuidesTest : public ::testing::TestWithParam<GuideCase> {};

TEST_P(GuidesTest, TwoMarksTheFarSeparationApartInABandAboveThePicture) {
  TempFolder folder;
  WriteSphere(folder.path());
  WriteNoiseTexture(folder / "noise.png");
  std::vector<std::string> arguments = {(folder / "map.png").string(), "-o",
                                        (folder / "out.png").string(), "--method", "sirds",
                                        "--guides", "--seed", "3"};
  for (std::string option : GetParam().options) {
    // The texture's path is not known until the temporary folder exists, so the case holds a
    // placeholder; option is a copy, and the shared parameter stays as it was.
    if (option == "@noise") option = (folder / "noise.png").string();
    arguments.push_back(option);
  }
  ASSERT_EQ(RunCli(arguments).status, 0);
  const PictureKeys picture = ReadPictureKeys(folder / "out.png");
  ASSERT_EQ(picture.width_px, 640);
  ASSERT_GT(picture.height_px, 480);
  const int band = picture.height_px - 480;
  // The band is one colour but for the marks; the marks are another, in two runs per row.
  const std::uint32_t background = picture.at(0, 0);
  std::vector<int> mark_columns;
  for (int y = 0; y < band; ++y)
    for (int x = 0; x < picture.width_px; ++x)
      if (picture.at(x, y) != background) {
        if (y == band / 2) mark_columns.push_back(x);
      }
  ASSERT_FALSE(mark_columns.empty());
  std::vector<int> left, right;
  // Columns were gathered from left to right, so front and back of each half are the mark's outer
  // columns. Neither may be called on an empty half, hence the assertions that follow.
  for (int x : mark_columns) (x < 320 ? left : right).push_back(x);
  ASSERT_FALSE(left.empty());
  ASSERT_FALSE(right.empty());
  const double left_centre = (left.front() + left.back()) / 2.0;
  const double right_centre = (right.front() + right.back()) / 2.0;
  EXPECT_EQ(left.size(), right.size());
  // The centres are multiples of half a pixel, so 0.01 demands the exact separation. The midpoint
  // is given a whole pixel, since marks an odd distance apart, such as 125, cannot lie evenly
  // about a column.
  EXPECT_NEAR(right_centre - left_centre, GetParam().separation, 0.01);
  EXPECT_NEAR((left_centre + right_centre) / 2.0, 320.0, 1.0);
  // The band's first and last rows are plain, and the picture below it is the stereogram.
  for (int x = 0; x < picture.width_px; ++x) {
    EXPECT_EQ(picture.at(x, 0), background);
    EXPECT_EQ(picture.at(x, band - 1), background);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GuidesTest,
                         ::testing::Values(GuideCase{"palette", {}, 125},
                                           GuideCase{"dpi72", {"--dpi", "72"}, 90},
                                           GuideCase{"texture", {"--texture", "@noise"}, 125}),
                         [](const ::testing::TestParamInfo<GuideCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace dotveil::testing
