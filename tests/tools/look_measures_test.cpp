// The look measures on small pictures whose answers are known by construction, the reading of
// stereogram files as luminance, and the maps and textures the measures are taken on.
#include "lookmeasure/look_measures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <vector>

#include "device/frame.h"
#include "pictures/frame_png.h"
#include "pictures/rgb_png.h"
#include "lookmeasure/grey16_png.h"
#include "lookmeasure/hidden_links.h"
#include "lookmeasure/measured_inputs.h"
#include "lookmeasure/smooth_textures.h"
#include "lookmeasure/test_maps.h"
#include "support/temp_folder.h"

namespace dotveil::look {
namespace {

using Pixel = std::function<double(int x, int y)>;

LuminanceGrid Picture(int width, int height, const Pixel& luminance) {
  LuminanceGrid grid(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) grid.at(x, y) = luminance(x, y);
  return grid;
}

DepthField Depth(int width, int height, const Pixel& depth) {
  DepthField field(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) field.at(x, y) = depth(x, y);
  return field;
}

// A checkerboard of two levels `step` apart: every neighbour pair inside a block differs by step.
double Checker(int x, int y, double step) { return 100.0 + ((x + y) % 2) * step; }

TEST(LookBandSpreadsTest, EachBandsStandardDeviationOverItsOwnRows) {
  // 12 rows: bands of rows {0}, {1, 2}, {3}, {4, 5}, {6}, {7, 8}, {9}, {10, 11}. Every band
  // is half black and half at a level of its own (alternate columns), so its spread is half
  // that level.
  const int band_of_row[12] = {0, 1, 1, 2, 3, 3, 4, 5, 5, 6, 7, 7};
  const LuminanceGrid picture =
      Picture(10, 12, [&](int x, int y) { return x % 2 == 0 ? 0.0 : 20.0 * (band_of_row[y] + 1); });
  const BandSpreads bands = MeasureBandSpreads(picture);
  for (int band = 0; band < kBandCount; ++band)
    EXPECT_NEAR(bands.spreads[static_cast<std::size_t>(band)], 10.0 * (band + 1), 1e-9) << band;
  EXPECT_NEAR(bands.smallest, 10.0, 1e-9);
  EXPECT_NEAR(bands.largest, 80.0, 1e-9);
  EXPECT_NEAR(bands.ratio, 0.125, 1e-12);
}

TEST(LookBandSpreadsTest, FlatBandsAndTooFewRows) {
  const BandSpreads flat = MeasureBandSpreads(Picture(7, 16, [](int, int) { return 42.0; }));
  for (const double spread : flat.spreads) EXPECT_NEAR(spread, 0.0, 1e-12);
  EXPECT_EQ(flat.ratio, 1.0);
  // A spread that varies along a band's rows counts in the band, not across bands.
  const BandSpreads columns =
      MeasureBandSpreads(Picture(2, 16, [](int x, int) { return x == 0 ? 10.0 : 30.0; }));
  for (const double spread : columns.spreads) EXPECT_NEAR(spread, 10.0, 1e-12);
  EXPECT_THROW(MeasureBandSpreads(Picture(4, 7, [](int, int) { return 0.0; })),
               std::invalid_argument);
}

TEST(LookShowThroughTest, DetailFollowingTheDepthCorrelatesFully) {
  // 4 x 3 blocks, each of one depth of its own; detail step s x depth, or s x (1 - depth).
  const auto block_depth = [](int x, int y) {
    const int block = y / kBlockSidePx * 4 + x / kBlockSidePx;
    return (block * 7 % 12) / 11.0;
  };
  const DepthField depth = Depth(64, 48, block_depth);
  const struct {
    const char* what;
    double (*step)(double depth);
    double correlation;
  } cases[] = {
      {"detail with depth", [](double z) { return 3.0 + 40.0 * z; }, 1.0},
      {"detail against depth", [](double z) { return 50.0 * (1.0 - z); }, -1.0},
  };
  for (const auto& c : cases) {
    const LuminanceGrid picture =
        Picture(64, 48, [&](int x, int y) { return Checker(x, y, c.step(block_depth(x, y))); });
    const ShowThrough shape = MeasureShowThrough(picture, depth);
    EXPECT_EQ(shape.blocks, 12) << c.what;
    ASSERT_TRUE(shape.with_depth.has_value()) << c.what;
    EXPECT_NEAR(*shape.with_depth, c.correlation, 1e-9) << c.what;
  }
}

TEST(LookShowThroughTest, DetailAtADepthStepCorrelatesFullyWithTheSlope) {
  // A step from far to near between columns 39 and 40, inside the third column of blocks:
  // only those blocks have a slope, and only they have detail.
  const DepthField depth = Depth(64, 32, [](int x, int) { return x < 40 ? 0.0 : 1.0; });
  const LuminanceGrid picture = Picture(
      64, 32, [](int x, int y) { return Checker(x, y, x / kBlockSidePx == 2 ? 30.0 : 2.0); });
  const ShowThrough shape = MeasureShowThrough(picture, depth);
  ASSERT_TRUE(shape.with_slope.has_value());
  EXPECT_NEAR(*shape.with_slope, 1.0, 1e-9);
  ASSERT_TRUE(shape.with_depth.has_value());
  EXPECT_LT(*shape.with_depth, 0.9);
}

TEST(LookShowThroughTest, WholeBlocksOnlyAndNoCorrelationWithoutVariation) {
  // 40 x 20 holds two whole blocks; the remnants' detail would make the picture's detail vary.
  const DepthField ramp = Depth(40, 20, [](int x, int) { return x / 39.0; });
  const LuminanceGrid even_detail =
      Picture(40, 20, [](int x, int y) { return Checker(x, y, x < 32 && y < 16 ? 5.0 : 90.0); });
  const ShowThrough shape = MeasureShowThrough(even_detail, ramp);
  EXPECT_EQ(shape.blocks, 2);
  EXPECT_FALSE(shape.with_depth.has_value());  // the same detail in both blocks
  EXPECT_FALSE(shape.with_slope.has_value());
  // A flat map gives no correlation either, however the detail varies.
  const LuminanceGrid varied =
      Picture(40, 20, [](int x, int y) { return Checker(x, y, x < 16 ? 5.0 : 90.0); });
  const ShowThrough flat = MeasureShowThrough(varied, Depth(40, 20, [](int, int) { return 0.5; }));
  EXPECT_FALSE(flat.with_depth.has_value());
  EXPECT_FALSE(flat.with_slope.has_value());
  EXPECT_TRUE(MeasureShowThrough(varied, ramp).with_depth.has_value());

  EXPECT_THROW(MeasureShowThrough(varied, Depth(40, 21, [](int, int) { return 0.0; })),
               std::invalid_argument);
  EXPECT_THROW(MeasureShowThrough(Picture(15, 40, [](int, int) { return 0.0; }),
                                  Depth(15, 40, [](int, int) { return 0.0; })),
               std::invalid_argument);
}

TEST(LookHiddenLinksTest, CountsThePointsHiddenFromOneEyeWhosePairsShareAColour) {
  // A near bar over the far plane: beside its edges far points are hidden from one eye.
  const DepthField bar = Depth(160, 2, [](int x, int) { return x >= 70 && x < 90 ? 1.0 : 0.0; });
  const auto keys = [](const std::function<std::uint64_t(int, int)>& key) {
    ColourKeyGrid grid(160, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 160; ++x) grid.at(x, y) = key(x, y);
    return grid;
  };
  const HiddenLinks one_colour = MeasureHiddenLinks(keys([](int, int) { return 7; }), bar, 40, 0.5);
  EXPECT_GT(one_colour.hidden, 0);
  EXPECT_EQ(one_colour.linked, one_colour.hidden);
  const HiddenLinks all_apart =
      MeasureHiddenLinks(keys([](int x, int y) { return x + 1000 * y; }), bar, 40, 0.5);
  EXPECT_EQ(all_apart.hidden, one_colour.hidden);
  EXPECT_EQ(all_apart.linked, 0);
  EXPECT_EQ(MeasureHiddenLinks(keys([](int, int) { return 7; }), Depth(160, 2, [](int, int) {
                                 return 0.0;
                               }),
                               40, 0.5)
                .hidden,
            0);
  EXPECT_THROW(MeasureHiddenLinks(keys([](int, int) { return 7; }), Depth(10, 2, [](int, int) {
                                    return 0.0;
                                  }),
                                  40, 0.5),
               std::invalid_argument);
}

TEST(LookInputsTest, PicturesOfEveryKindReadAsLuminance) {
  testing::TempFolder folder;
  const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 200, 40};
  WriteRgbPng(4, 1, rgb, folder / "rgb.png");
  const std::vector<std::uint8_t> greys = {0, 128, 255};
  WriteGreyPng(3, 1, greys, folder / "grey.png");
  const std::vector<Rgb6> palette(16, Rgb6{63, 32, 5});
  const std::vector<std::uint8_t> indices = {3, 3};
  WriteFramePng(Frame{2, 1, indices, palette}, folder / "palette.png");
  WriteDepthPng16(Depth(2, 1, [](int x, int) { return x; }), folder / "deep.png");

  const struct {
    const char* name;
    std::vector<double> luminance;
  } cases[] = {
      {"rgb.png", {0.299 * 255, 0.587 * 255, 0.114 * 255, 0.299 * 10 + 0.587 * 200 + 0.114 * 40}},
      {"grey.png", {0, 128, 255}},
      {"palette.png",
       {0.299 * WidenLevel(63) + 0.587 * WidenLevel(32) + 0.114 * WidenLevel(5),
        0.299 * WidenLevel(63) + 0.587 * WidenLevel(32) + 0.114 * WidenLevel(5)}},
      {"deep.png", {0, 255}},
  };
  for (const auto& c : cases) {
    const LuminanceGrid grid = ReadLuminance(folder / c.name);
    ASSERT_EQ(grid.values.size(), c.luminance.size()) << c.name;
    for (std::size_t i = 0; i < c.luminance.size(); ++i)
      EXPECT_NEAR(grid.values[i], c.luminance[i], 1e-9) << c.name << " pixel " << i;
  }
}

TEST(LookInputsTest, SixteenBitMapsKeepTheirDepthsAndScaleToThePicture) {
  testing::TempFolder folder;
  const DepthField sphere = SphereDepth({96, 54});
  WriteDepthPng16(sphere, folder / "sphere.png");
  const DepthField back = ReadDepthAtSize(folder / "sphere.png", 96, 54);
  double worst = 0.0;
  for (int y = 0; y < 54; ++y)
    for (int x = 0; x < 96; ++x) worst = std::max(worst, std::abs(back.at(x, y) - sphere.at(x, y)));
  EXPECT_LE(worst, 0.5 / 65535 + 1e-12);
  EXPECT_NEAR(back.at(48, 27), 1.0, 1e-3);  // the sphere's top, near
  EXPECT_EQ(back.at(0, 0), 0.0);            // the far plane around it
  // Read for a picture twice the size, the map is scaled to it.
  const DepthField wide = ReadDepthAtSize(folder / "sphere.png", 192, 108);
  EXPECT_EQ(wide.width_px(), 192);
  EXPECT_NEAR(wide.at(96, 54), 1.0, 1e-3);
}

TEST(LookTexturesTest, SameSeedSamePictureAndNoSeamWhenTiled) {
  for (const SmoothTexture texture : {SmoothTexture::Marble, SmoothTexture::Blobs}) {
    const int width = 128;
    const int height = 96;
    const std::vector<std::uint8_t> first = DrawSmoothTexture(texture, width, height, 7);
    EXPECT_EQ(first, DrawSmoothTexture(texture, width, height, 7));
    EXPECT_NE(first, DrawSmoothTexture(texture, width, height, 8));
    // Smooth (neighbours differ by less than a sixteenth of the range on average), and as
    // smooth across the tile's wrap as inside it: no neighbours differ by more across the
    // right edge to the left or the bottom to the top than the most inside.
    const auto at = [&](int x, int y, int channel) {
      return static_cast<int>(first[(static_cast<std::size_t>(y) * width + x) * 3 + channel]);
    };
    int inside = 0;
    int across = 0;
    double differences = 0.0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        for (int channel = 0; channel < 3; ++channel) {
          const int right = std::abs(at((x + 1) % width, y, channel) - at(x, y, channel));
          const int down = std::abs(at(x, (y + 1) % height, channel) - at(x, y, channel));
          int& worst_right = x + 1 < width ? inside : across;
          int& worst_down = y + 1 < height ? inside : across;
          worst_right = std::max(worst_right, right);
          worst_down = std::max(worst_down, down);
          differences += right + down;
        }
    EXPECT_GT(inside, 0);
    EXPECT_LE(across, inside);
    EXPECT_LT(differences / (2.0 * width * height * 3), 16.0);
  }
  EXPECT_THROW(DrawSmoothTexture(SmoothTexture::Blobs, 0, 4, 1), std::invalid_argument);
}

}  // namespace
}  // namespace dotveil::look
