// The sample shapes: a sphere, a stepped pyramid, a ring and the raised letters "3D" on a plate.
// Depth 0 is the flat background, 15 the nearest level.
#include "sample_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace dotveil::samplegen {

namespace {

constexpr int kCentreX = kPictureWidth / 2;
constexpr int kCentreY = kPictureHeight / 2;
constexpr int kNearest = kDepthLevels - 1;

DepthPicture Drawn(const std::function<int(int, int)>& level_at) {
  DepthPicture picture;
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x)
      picture.at(x, y) = static_cast<std::uint8_t>(std::clamp(level_at(x, y), 0, kNearest));
  return picture;
}

// The height of a dome of the given top level over a unit distance (0 centre, 1 edge).
int DomeLevel(double distance, int top_level) {
  if (distance >= 1.0) return 0;
  return static_cast<int>(std::lround(top_level * std::sqrt(1.0 - distance * distance)));
}

DepthPicture Sphere() {
  constexpr double kRadius = 90.0;
  return Drawn([](int x, int y) {
    return DomeLevel(std::hypot(x - kCentreX, y - kCentreY) / kRadius, kNearest);
  });
}

DepthPicture Pyramid() {
  constexpr int kStepWidth = 6;  // pixels per level on the way down
  return Drawn([](int x, int y) {
    const int distance = std::max(std::abs(x - kCentreX), std::abs(y - kCentreY));
    return kNearest - distance / kStepWidth;
  });
}

DepthPicture Ring() {
  constexpr double kRingRadius = 60.0;
  constexpr double kTubeRadius = 24.0;
  constexpr int kTopLevel = 14;
  return Drawn([](int x, int y) {
    const double from_centre = std::hypot(x - kCentreX, y - kCentreY);
    return DomeLevel(std::abs(from_centre - kRingRadius) / kTubeRadius, kTopLevel);
  });
}

// "3D" from 5 x 7 blocks, each block a square of kBlockSize pixels.
constexpr int kGlyphColumns = 5;
constexpr int kGlyphRows = 7;
using Glyph = std::array<const char*, kGlyphRows>;
constexpr Glyph kThree = {".###.", "#...#", "....#", "..##.", "....#", "#...#", ".###."};
constexpr Glyph kD = {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."};

DepthPicture Letters() {
  constexpr int kBlockSize = 14;
  constexpr int kLetterLevel = 12;
  constexpr int kPlateLevel = 4;
  constexpr int kPlateMargin = 20;
  constexpr std::array<const Glyph*, 2> kText = {&kThree, &kD};
  constexpr int kTextColumns = kGlyphColumns * 2 + 1;  // one block between the letters
  constexpr int kLeft = (kPictureWidth - kTextColumns * kBlockSize) / 2;
  constexpr int kTop = (kPictureHeight - kGlyphRows * kBlockSize) / 2;
  return Drawn([&](int x, int y) {
    const int column = (x - kLeft) / kBlockSize;
    const int row = (y - kTop) / kBlockSize;
    if (x >= kLeft && y >= kTop && row < kGlyphRows && column < kTextColumns) {
      const int letter = column / (kGlyphColumns + 1);
      const int glyph_column = column % (kGlyphColumns + 1);
      if (glyph_column < kGlyphColumns && (*kText[letter])[row][glyph_column] == '#')
        return kLetterLevel;
    }
    const bool on_plate =
        x >= kLeft - kPlateMargin && x < kLeft + kTextColumns * kBlockSize + kPlateMargin &&
        y >= kTop - kPlateMargin && y < kTop + kGlyphRows * kBlockSize + kPlateMargin;
    return on_plate ? kPlateLevel : 0;
  });
}

}  // namespace

std::vector<SamplePicture> SamplePictures() {
  return {{"SPHERE.PCX", Sphere()},
          {"PYRAMID.PCX", Pyramid()},
          {"RING.PCX", Ring()},
          {"LETTERS.PCX", Letters()}};
}

}  // namespace dotveil::samplegen
