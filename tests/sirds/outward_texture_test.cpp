// A texture coloured outward from the middle: the middle keeps the texture's own scale, and a
// picture of steps in depth decodes at least as well as a texture coloured from the right with
// each free pixel at its own place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "sirds/linked_drawing.h"
#include "sirds/look_fixture.h"

namespace dotveil {
namespace {

constexpr int kWidth = 640, kHeight = 64;

// The share of the pixels away from the row's ends decoded within a pixel of the map's separation.
double DecodedShare(const std::vector<Rgb8>& picture, const DepthField& field,
                    const StereoGeometry& geometry) {
  const SeparationGrid decoded =
      DecodeSeparations(testing::KeysOf(picture, kWidth, kHeight), SearchRangeOf(geometry));
  long right = 0, points = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = geometry.FarSeparation(); x < kWidth - geometry.FarSeparation(); ++x, ++points)
      right += std::abs(decoded.at(x, y) - geometry.Separation(field.at(x, y))) <= 1;
  return static_cast<double>(right) / static_cast<double>(points);
}

// The field's picture in the smooth texture coloured outward, and coloured from the right with
// each free pixel taking the texture at its own place.
std::pair<std::vector<Rgb8>, std::vector<Rgb8>> DrawBothWays(const DepthField& field,
                                                             const StereoGeometry& geometry) {
  OutwardColours<Rgb8> colours;
  colours.texture = [](int y, std::span<const int> columns,
                       std::span<const std::int64_t> texture_columns, std::span<Rgb8> row) {
    for (std::size_t i = 0; i < columns.size(); ++i)
      row[static_cast<std::size_t>(columns[i])] = testing::SmoothTexture(texture_columns[i], y);
  };
  const FreshRow<Rgb8> own_place = [](int y, std::span<const int> columns, std::span<Rgb8> row) {
    for (const int x : columns) row[static_cast<std::size_t>(x)] = testing::SmoothTexture(x, y);
  };
  std::vector<Rgb8> outward(kWidth * kHeight), at_own_place(kWidth * kHeight);
  DrawLinkedStereogram<Rgb8>(field, geometry, colours, outward, 1);
  DrawLinkedStereogram<Rgb8>(field, geometry, own_place, at_own_place, 1);
  return {outward, at_own_place};
}

TEST(OutwardTextureTest, StepsInDepthDecodeAtLeastAsBefore) {
  const testing::Bar bars[] = {{260, 380}, {470, 530}, {90, 130}};
  const DepthField field = testing::BarsField(kWidth, kHeight, bars);
  for (const bool cross_eyed : {false, true}) {
    SCOPED_TRACE(cross_eyed ? "cross-eyed" : "wall-eyed");
    const StereoGeometry geometry(250, 1.0 / 3.0, cross_eyed);
    const auto [outward, at_own_place] = DrawBothWays(field, geometry);

    const double share = DecodedShare(outward, field, geometry);
    EXPECT_GE(share, DecodedShare(at_own_place, field, geometry) - 0.005);
    EXPECT_GE(share, 0.75);
  }
}

// The seams in the rows of a picture within reach of the steps' edges, where points are hidden
// from one eye and chains start: jumps between neighbouring pixels larger than the texture's own
// largest step, counted over every edge of every row.
int SeamsAtTheEdges(const std::vector<Rgb8>& picture, std::span<const testing::Bar> bars) {
  constexpr int kReachPx = 12;
  double texture_step = 0.0;
  for (int u = 0; u < 80; ++u)
    for (int v = 0; v < 32; ++v)
      texture_step =
          std::max(texture_step, std::abs(testing::Luminance(testing::SmoothTexture(u + 1, v)) -
                                          testing::Luminance(testing::SmoothTexture(u, v))));
  int seams = 0;
  for (int y = 0; y < kHeight; ++y)
    for (const testing::Bar& bar : bars)
      for (const int edge : {bar.first, bar.end}) {
        for (int x = edge - kReachPx; x < edge + kReachPx; ++x) {
          const auto at = static_cast<std::size_t>(y * kWidth + x);
          seams += std::abs(testing::Luminance(picture[at + 1]) - testing::Luminance(picture[at])) >
                   texture_step + 1.0;
        }
      }
  return seams;
}

// Where a step in depth hides points from one eye, the free pixels continue a neighbour's
// texture: fewer seams at the steps than where each free pixel takes the texture at its own
// place (the copies of the texture that change separation at an edge make some either way).
TEST(OutwardTextureTest, HiddenPointsAddNoSeamAtTheSteps) {
  const testing::Bar bars[] = {{150, 230}, {420, 500}};
  const DepthField field = testing::BarsField(kWidth, kHeight, bars);
  for (const bool cross_eyed : {false, true}) {
    SCOPED_TRACE(cross_eyed ? "cross-eyed" : "wall-eyed");
    const StereoGeometry geometry(250, 1.0 / 3.0, cross_eyed);
    const auto [outward, at_own_place] = DrawBothWays(field, geometry);

    EXPECT_LT(SeamsAtTheEdges(outward, bars), SeamsAtTheEdges(at_own_place, bars));
  }
}

TEST(OutwardTextureTest, TheMiddleKeepsTheTexturesOwnScale) {
  // Flat: around the middle every pixel shows the texture column of its own place.
  const DepthField flat(kWidth, 8);
  OutwardColours<Rgb8> colours;
  colours.texture = [](int, std::span<const int> columns,
                       std::span<const std::int64_t> texture_columns, std::span<Rgb8> row) {
    for (std::size_t i = 0; i < columns.size(); ++i)
      row[static_cast<std::size_t>(columns[i])] = {
          static_cast<std::uint8_t>(texture_columns[i]),
          static_cast<std::uint8_t>(texture_columns[i] >> 8), 0};
  };
  std::vector<Rgb8> picture(kWidth * 8);
  const StereoGeometry geometry;  // far separation 125
  DrawLinkedStereogram<Rgb8>(flat, geometry, colours, picture, 1);
  for (int y = 0; y < 8; ++y)
    for (int x = kWidth / 2 - 60; x < kWidth / 2 + 60; ++x) {
      const Rgb8 pixel = picture[static_cast<std::size_t>(y * kWidth + x)];
      EXPECT_EQ(pixel.red + 256 * pixel.green, x) << x << ", " << y;
    }
}

}  // namespace
}  // namespace dotveil
