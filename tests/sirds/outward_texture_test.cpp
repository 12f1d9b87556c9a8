// A texture coloured outward from the middle: the middle keeps the texture's own scale, and a
// picture of steps in depth decodes at least as well as a texture coloured from the right with
// each free pixel at its own place.
#include <gtest/gtest.h>

#include <cmath>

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

TEST(OutwardTextureTest, StepsInDepthDecodeAtLeastAsBefore) {
  const testing::Bar bars[] = {{260, 380}, {470, 530}, {90, 130}};
  const DepthField field = testing::BarsField(kWidth, kHeight, bars);
  for (const bool cross_eyed : {false, true}) {
    SCOPED_TRACE(cross_eyed ? "cross-eyed" : "wall-eyed");
    const StereoGeometry geometry(250, 1.0 / 3.0, cross_eyed);
    OutwardColours<Rgb8> colours;
    colours.texture = [](int y, std::span<const int> columns,
                         std::span<const std::int64_t> texture_columns, std::span<Rgb8> row) {
      for (std::size_t i = 0; i < columns.size(); ++i)
        row[static_cast<std::size_t>(columns[i])] = testing::SmoothTexture(texture_columns[i], y);
    };
    std::vector<Rgb8> outward(kWidth * kHeight), at_own_place(kWidth * kHeight);
    DrawLinkedStereogram<Rgb8>(field, geometry, colours, outward, 1);
    // Coloured from the right, each free pixel taking the texture at its own place.
    const FreshRow<Rgb8> own_place = [](int y, std::span<const int> columns, std::span<Rgb8> row) {
      for (const int x : columns) row[static_cast<std::size_t>(x)] = testing::SmoothTexture(x, y);
    };
    DrawLinkedStereogram<Rgb8>(field, geometry, own_place, at_own_place, 1);

    const double share = DecodedShare(outward, field, geometry);
    EXPECT_GE(share, DecodedShare(at_own_place, field, geometry) - 0.005);
    EXPECT_GE(share, 0.75);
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
