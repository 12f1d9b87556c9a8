/*
 * Scales a PNG of any size to the fixed grid of kPlaneColumns by kPictureRows depth levels. Each
 * grid cell takes one source pixel, without averaging, and that pixel's palette index, grey or
 * luminance becomes its level.
 */
#include "hosts/batch/png_depth_map.h"

#include <algorithm>

#include "device/rounding.h"

namespace dotveil {

namespace {

int LevelOfGrey(double grey, int max_sample) {
  // The product is formed in double, so nothing is cut off before the rounding: grey 0 gives level
  // 0 and max_sample gives kDeepestLevel.
  return RoundHalfEvenToInt(grey * kDeepestLevel / max_sample);
}

}  // namespace

int DepthLevelAt(const PngPicture& map, int x, int y) {
  switch (map.colours) {
    case PngColours::Palette:
      // The colour number itself is the depth, whatever its palette colour; numbers beyond the
      // deepest level are held to it.
      return std::min(map.Sample(x, y, 0), kDeepestLevel);
    case PngColours::Grey:
    case PngColours::GreyAlpha:
      return LevelOfGrey(map.Sample(x, y, 0), map.MaxSample());
    case PngColours::Rgb:
    case PngColours::RgbAlpha:
      break;
  }
  const double luminance = kRedLuminance * map.Sample(x, y, 0) +
                           kGreenLuminance * map.Sample(x, y, 1) +
                           kBlueLuminance * map.Sample(x, y, 2);
  return LevelOfGrey(luminance, map.MaxSample());
}

DepthPicture DepthPictureOfPng(const PngPicture& map) {
  DepthPicture picture;
  const auto width = static_cast<long long>(map.width_px);
  const auto height = static_cast<long long>(map.height_px);
  for (int y = 0; y < kPictureRows; ++y) {
    // Division rounds down and y stays below kPictureRows, so source_y is at most height - 1. In a
    // map twice as high as the grid, row 3 takes source row 6.
    const int source_y = static_cast<int>(y * height / kPictureRows);
    for (int x = 0; x < kPlaneColumns; ++x) {
      const int source_x = static_cast<int>(x * width / kPlaneColumns);
      picture.at(x, y) = static_cast<std::int16_t>(DepthLevelAt(map, source_x, source_y));
    }
  }
  return picture;
}

DepthPicture ReadPngDepthMap(const std::filesystem::path& path) {
  // Only the pixels the scaling takes are kept, so a map of any size takes little memory.
  return DepthPictureOfPng(ReadPngPicture(path, PngSampling{kPlaneColumns, kPictureRows}));
}

}  // namespace dotveil
