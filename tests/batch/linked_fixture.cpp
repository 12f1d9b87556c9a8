/*
 * Works out from the viewing geometry which pixels of a picture must match, and reads pictures
 * back to be compared with that. PairOf builds on SeparationAt, and both SeparationAt and
 * BothEyesSee turn the depth through Drawn, so crossed eyes need no case of their own. Pictures
 * become colour keys, which DecodedSeparation compares without knowing the geometry.
 */
#include "batch/linked_fixture.h"

#include <png.h>

#include <cmath>
#include <random>

#include "pictures/png_fixture.h"
#include "pictures/png_picture.h"

namespace dotveil::testing {

// At the defaults z = 0 gives 125 pixels and z = 1 gives 100.
int ViewGeometry::SeparationAt(double z) const {
  const double d = Drawn(z);
  // Halfway rounds down (within a billionth of a pixel).
  return static_cast<int>(std::floor((1.0 - mu * d) * e / (2.0 - mu * d) + 0.5 - 1e-9));
}

bool BothEyesSee(const KnownDepth& depth, const ViewGeometry& view, int x, int y) {
  const double z = view.Drawn(depth.z(x, y));
  // Eyes at distance 1 / mu (far-plane units) in front of the near plane's side: a line of sight
  // from the point rises by 2 (2 - mu z) / (mu E) of depth per pixel.
  for (int t = 1; x - t >= 0 && x + t < depth.width_px; ++t) {
    const double sight = z + 2.0 * (2.0 - view.mu * z) * t / (view.mu * view.e);
    // No surface lies above 1, so the walk can stop: from a far point at the defaults the line
    // gains 0.048 per pixel and gets here at t = 21.
    if (sight >= 1.0) return true;
    if (view.Drawn(depth.z(x - t, y)) >= sight || view.Drawn(depth.z(x + t, y)) >= sight)
      return false;
  }
  return true;
}

PixelPair PairOf(const ViewGeometry& view, double z, int x, int y) {
  const int s = view.SeparationAt(z);
  // For s = 125 the pair is x - 62 and x + 63 on even rows, x - 63 and x + 62 on odd rows.
  const int left = x - (s % 2 == 1 && y % 2 == 1 ? s / 2 + 1 : s / 2);
  return {left, left + s};
}

PictureKeys ReadPictureKeys(const std::filesystem::path& png) {
  const PngPicture picture = ReadPngPicture(png);
  PictureKeys keys{picture.width_px, picture.height_px, {}};
  for (int y = 0; y < picture.height_px; ++y)
    for (int x = 0; x < picture.width_px; ++x) {
      std::uint32_t key = 0;
      for (int c = 0; c < picture.channels; ++c)
        key = key << 8 | static_cast<std::uint32_t>(picture.Sample(x, y, c));
      keys.keys.push_back(key);
    }
  return keys;
}

void WriteNoiseTexture(const std::filesystem::path& path) {
  constexpr int kWidth = 1024, kHeight = 64;
  std::mt19937 random(11);
  std::vector<int> samples(kWidth * kHeight * 3);
  for (int& sample : samples) sample = static_cast<int>(random() % 256);
  WritePng(path, {kWidth, kHeight, PNG_COLOR_TYPE_RGB, 8, false, 0, [samples](int x, int y, int c) {
                    return samples[static_cast<std::size_t>((y * kWidth + x) * 3 + c)];
                  }});
}

int DecodedSeparation(const PictureKeys& picture, int x, int y, int smallest, int largest,
                      int window) {
  for (int d = smallest; d <= largest; ++d) {
    // A larger d would reach still further right, so the search ends here.
    if (x + window - 1 + d >= picture.width_px) return 0;
    bool same = true;
    for (int i = 0; i < window && same; ++i) same = picture.at(x + i, y) == picture.at(x + i + d, y);
    if (same) return d;
  }
  return 0;
}

}  // namespace dotveil::testing
