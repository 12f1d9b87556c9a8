// What the tests of the linked drawing check pictures with, written here apart from the
// renderer: the geometry's separation and the visibility of a point worked out from the lines of
// sight, a picture read back as one colour key per pixel, and a decoder that finds each pixel's
// separation from colour equality alone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace dotveil::testing {

struct ViewGeometry {
  double e = 250.0;   // pixels between the eyes
  double mu = 1.0 / 3.0;
  bool cross_eyed = false;

  double Drawn(double z) const { return cross_eyed ? 1.0 - z : z; }
  int SeparationAt(double z) const;  // of a map depth
};

// A depth map the tests know at every pixel.
struct KnownDepth {
  int width_px = 0;
  int height_px = 0;
  std::function<double(int x, int y)> z;  // 0 far, 1 near
};

// Whether both eyes see the point at (x, y): no surface between it and either eye along the lines
// of sight, stepped pixel by pixel.
bool BothEyesSee(const KnownDepth& depth, const ViewGeometry& view, int x, int y);

// The two pixels of the point at (x, y), with the odd pixel to the left on odd rows.
struct PixelPair {
  int left = 0;
  int right = 0;
};
PixelPair PairOf(const ViewGeometry& view, double z, int x, int y);

struct PictureKeys {
  int width_px = 0;
  int height_px = 0;
  std::vector<std::uint32_t> keys;  // palette index, or red << 16 | green << 8 | blue
  std::uint32_t at(int x, int y) const {
    return keys[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_px) +
                static_cast<std::size_t>(x)];
  }
};
PictureKeys ReadPictureKeys(const std::filesystem::path& png);

// A PNG texture of random colours wider than any picture drawn with it, so that two pixels of a
// picture drawn with it are equal only where the drawing made them so.
void WriteNoiseTexture(const std::filesystem::path& path);

// The separation seen at (x, y): the smallest distance d in [smallest, largest] at which the
// window pixels x..x+window-1 equal those d to the right; 0 when none does.
int DecodedSeparation(const PictureKeys& picture, int x, int y, int smallest, int largest,
                      int window);

}  // namespace dotveil::testing
