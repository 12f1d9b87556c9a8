// The linked drawing's geometry where it is easy to get wrong: oversampling draws with the eyes
// N times as far apart in drawn pixels, so a picture repeats at the same separations as without
// it; a texture keeps its own width under oversampling; a picture no wider than the far plane's
// separation is refused; the check counts only points both eyes see; and noise is not taken for a
// picture of the classic drawing.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <random>

#include "batch/batch_fixture.h"
#include "batch/linked_fixture.h"
#include "pictures/png_fixture.h"
#include "linked/depth_reveal.h"
#include "linked/linked_check.h"
#include "linked/linked_render.h"
#include "support/temp_folder.h"

namespace dotveil::testing {
namespace {

constexpr int kWidthPx = 400;
constexpr int kHeightPx = 16;

DepthField FlatField(int width_px, int height_px, double z) {
  DepthField field(width_px, height_px);
  for (int y = 0; y < height_px; ++y)
    for (int x = 0; x < width_px; ++x) field.at(x, y) = z;
  return field;
}

// A tile of random colours, every pixel its own, tile_width_px wide.
RgbPicture NoiseTile(int tile_width_px, int tile_height_px) {
  std::mt19937 random(77);
  RgbPicture tile{tile_width_px, tile_height_px, {}};
  for (int i = 0; i < tile_width_px * tile_height_px; ++i)
    tile.pixels.push_back({static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                           static_cast<std::uint8_t>(random())});
  return tile;
}

struct OversampleCase {
  const char* name;
  double eye_separation_px;
  int factor;
  double z;
  int separation_px;  // of the geometry at z, in picture pixels
};

void PrintTo(const OversampleCase& c, std::ostream* os) { *os << c.name; }

class OversampleTest : public ::testing::TestWithParam<OversampleCase> {};

// A flat field links every pixel to the one a separation to its right: the picture's pixels
// repeat exactly at that separation, oversampled or not, and not at the N times shorter one of
// the geometry's eyes taken as drawn pixels apart (a whole number of pixels in every case).
TEST_P(OversampleTest, RepeatsAtTheSeparationOfTheUnscaledGeometry) {
  const OversampleCase& c = GetParam();
  LinkedSettings settings;
  settings.geometry = StereoGeometry(c.eye_separation_px, kDefaultDepthOfField, false);
  settings.oversampling = c.factor;
  settings.seed = 5;
  settings.texture = NoiseTile(997, 7);
  const LinkedPicture picture = RenderLinkedPicture(
      FlatField(kWidthPx, kHeightPx, c.z), {kWidthPx, kHeightPx}, settings, RenderSettings{});
  ASSERT_TRUE(picture.true_colour);
  const RgbPicture& rgb = *picture.true_colour;
  ASSERT_EQ(rgb.width_px, kWidthPx);
  for (int y = 0; y < kHeightPx; ++y)
    for (int x = 0; x + c.separation_px < kWidthPx; ++x) {
      ASSERT_EQ(rgb.at(x, y), rgb.at(x + c.separation_px, y)) << x << "," << y;
      ASSERT_NE(rgb.at(x, y), rgb.at(x + c.separation_px / c.factor, y)) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Factors, OversampleTest,
                         ::testing::Values(OversampleCase{"far_twice", 252, 2, 0.0, 126},
                                           OversampleCase{"far_three_times", 252, 3, 0.0, 126},
                                           OversampleCase{"far_five_times", 250, 5, 0.0, 125},
                                           OversampleCase{"near_twice", 250, 2, 1.0, 100},
                                           OversampleCase{"near_four_times", 250, 4, 1.0, 100}),
                         [](const ::testing::TestParamInfo<OversampleCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

class TextureUnderOversampleTest : public ::testing::TestWithParam<int> {};

// The free pixels of a flat field's picture, the far-plane separation of columns around its
// middle, show the texture as it is: picture pixel (x, y) is texture pixel (x, y), modulo the
// texture's size (a tile of few colours, kept exactly).
TEST_P(TextureUnderOversampleTest, KeepsTheTexturesOwnWidth) {
  const int factor = GetParam();
  LinkedSettings settings;
  settings.oversampling = factor;
  settings.texture = NoiseTile(51, 5);
  const LinkedPicture picture = RenderLinkedPicture(
      FlatField(kWidthPx, kHeightPx, 0.0), {kWidthPx, kHeightPx}, settings, RenderSettings{});
  ASSERT_TRUE(picture.true_colour);
  const RgbPicture& tile = *settings.texture;
  for (int y = 0; y < kHeightPx; ++y)
    for (int x = kWidthPx / 2 - settings.geometry.FarSeparation() / 2 + 1;
         x < kWidthPx / 2 + settings.geometry.FarSeparation() / 2 - 1; ++x)
      ASSERT_EQ(picture.true_colour->at(x, y), tile.at(x % tile.width_px, y % tile.height_px))
          << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Factors, TextureUnderOversampleTest, ::testing::Values(1, 2, 3, 5));

struct WidthCase {
  const char* name;
  int map_width_px;
  std::vector<std::string> options;
  int status;
  std::string message;  // on standard error; "" for none
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class FarSeparationWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(FarSeparationWidthTest, APictureMustBeWiderThanTheFarSeparation) {
  const WidthCase& c = GetParam();
  TempFolder folder;
  WritePng(folder / "map.png", {c.map_width_px, 60, PNG_COLOR_TYPE_GRAY, 8, false, 0,
                                [](int x, int, int) { return x % 200; }});
  std::vector<std::string> arguments = {(folder / "map.png").string(), "-o",
                                        (folder / "out.png").string(), "--method", "sirds"};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  const CliResult result = RunCli(arguments);
  EXPECT_EQ(result.status, c.status) << result.err;
  if (c.message.empty()) {
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(folder.Exists("out.png"));
  } else {
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_FALSE(folder.Exists("out.png"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, FarSeparationWidthTest,
    ::testing::Values(
        WidthCase{"map_as_wide",
                  125,
                  {},
                  1,
                  ": the picture is 125 pixels wide, not wider than the far plane's separation of "
                  "125 pixels"},
        WidthCase{"map_one_wider", 126, {}, 0, ""},
        WidthCase{"map_as_wide_oversampled",
                  125,
                  {"--oversample", "2"},
                  1,
                  ": the picture is 125 pixels wide, not wider than the far plane's separation of "
                  "125 pixels"},
        WidthCase{"size_as_wide",
                  300,
                  {"--size", "125x60"},
                  2,
                  "--size 125x60 is not wider than the far plane's separation of 125 pixels"},
        WidthCase{"size_one_wider", 300, {"--size", "126x60"}, 0, ""},
        WidthCase{"map_as_wide_at_other_dpi",
                  150,
                  {"--dpi", "120"},
                  1,
                  ": the picture is 150 pixels wide, not wider than the far plane's separation of "
                  "150 pixels"}),
    [](const ::testing::TestParamInfo<WidthCase>& param_info) {
      return std::string(param_info.param.name);
    });

// A near block on the far plane hides the far points within reach of its edges from one eye. The
// check counts exactly the points whose pair fits in the picture and which both eyes see, by the
// tests' own lines of sight, and recovers nearly all of them.
TEST(LinkedCheckVisibilityTest, CountsNoPointHiddenFromEitherEye) {
  constexpr int kHeight = 24;
  const auto z = [](int x, int) { return x >= 180 && x < 230 ? 1.0 : 0.0; };
  DepthField field(kWidthPx, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidthPx; ++x) field.at(x, y) = z(x, y);
  LinkedSettings settings;
  settings.seed = 11;
  const LinkedPicture picture =
      RenderLinkedPicture(field, {kWidthPx, kHeight}, settings, RenderSettings{});
  const DepthCheck check =
      CheckLinkedStereogram(ColoursOfLinkedPicture(picture, 0), field, settings.geometry);

  const KnownDepth known{kWidthPx, kHeight, z};
  const ViewGeometry view;
  int seen = 0;
  int hidden = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidthPx; ++x) {
      const int s = view.SeparationAt(z(x, y));
      if (x - s / 2 < 0 || x - s / 2 + s >= kWidthPx) continue;
      (BothEyesSee(known, view, x, y) ? seen : hidden) += 1;
    }
  ASSERT_GT(hidden, 0) << "the block hides nothing: the test shows nothing";
  EXPECT_EQ(check.points, seen);
  EXPECT_GE(check.recovered, seen * 95 / 100);
}

struct NoiseCase {
  const char* name;
  std::uint64_t colours;
};

void PrintTo(const NoiseCase& c, std::ostream* os) { *os << c.name; }

class RevealNoiseTest : public ::testing::TestWithParam<NoiseCase> {};

TEST_P(RevealNoiseTest, IsNotAPictureOfTheClassicDrawing) {
  std::mt19937_64 random(3);
  ColourGrid noise(320, 200);
  for (std::uint64_t& colour : noise.values) colour = random() % GetParam().colours;
  const RevealedDepth revealed = RevealDepth(noise, StereoGeometry());
  EXPECT_FALSE(revealed.classic);
  EXPECT_EQ(revealed.range.shortest, SearchRangeOf(StereoGeometry()).shortest);
  EXPECT_GT(revealed.none_found_share, 0.9);
}

INSTANTIATE_TEST_SUITE_P(Noises, RevealNoiseTest,
                         ::testing::Values(NoiseCase{"two_colours", 2},
                                           NoiseCase{"sixteen_colours", 16},
                                           NoiseCase{"true_colour", 1u << 24}),
                         [](const ::testing::TestParamInfo<NoiseCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace dotveil::testing
