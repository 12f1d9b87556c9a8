#include "pictures/png_depth_map.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "device/rounding.h"

namespace dotveil {

namespace {

int LevelOfGrey(double grey, int max_sample) {
  return RoundHalfEvenToInt(grey * kDeepestLevel / max_sample);
}

}  // namespace

int DepthLevelAt(const PngPicture& map, int x, int y) {
  switch (map.colours) {
    case PngColours::Palette:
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

namespace {

// The picture's pixel (x, y) is the map's (column_of[x], row_of(y)).
struct NearestPixels {
  std::array<int, kPlaneColumns> column_of{};
  long long height = 0;

  explicit NearestPixels(const PngPicture& map) : height(map.height_px) {
    for (int x = 0; x < kPlaneColumns; ++x)
      column_of[static_cast<std::size_t>(x)] =
          static_cast<int>(x * static_cast<long long>(map.width_px) / kPlaneColumns);
  }
  int row_of(int y) const { return static_cast<int>(y * height / kPictureRows); }
};

// Where the level is a function of the first sample alone, of at most 8 bits (palette and grey
// maps of 8 bits and fewer, the usual ones), the levels of its 256 values are worked out once.
constexpr int kTableBits = 8;

bool LevelsByTable(const PngPicture& map) {
  return map.bit_depth <= kTableBits &&
         (map.colours == PngColours::Palette || map.colours == PngColours::Grey ||
          map.colours == PngColours::GreyAlpha);
}

}  // namespace

DepthPicture DepthPictureOfPng(const PngPicture& map) {
  DepthPicture picture;
  const NearestPixels nearest(map);
  if (LevelsByTable(map)) {
    std::array<std::int16_t, std::size_t{1} << kTableBits> level_of{};
    for (int value = 0; value <= map.MaxSample(); ++value)
      level_of[static_cast<std::size_t>(value)] = static_cast<std::int16_t>(
          map.colours == PngColours::Palette ? std::min(value, kDeepestLevel)
                                             : LevelOfGrey(value, map.MaxSample()));
    const auto channels = static_cast<std::size_t>(map.channels);
    for (int y = 0; y < kPictureRows; ++y) {
      const std::uint8_t* row =
          map.bytes.data() + static_cast<std::size_t>(nearest.row_of(y)) * map.row_bytes;
      for (int x = 0; x < kPlaneColumns; ++x)
        picture.at(x, y) =
            level_of[row[static_cast<std::size_t>(nearest.column_of[static_cast<std::size_t>(x)]) *
                         channels]];
    }
    return picture;
  }
  for (int y = 0; y < kPictureRows; ++y)
    for (int x = 0; x < kPlaneColumns; ++x)
      picture.at(x, y) = static_cast<std::int16_t>(
          DepthLevelAt(map, nearest.column_of[static_cast<std::size_t>(x)], nearest.row_of(y)));
  return picture;
}

DepthPicture ReadPngDepthMap(const std::filesystem::path& path) {
  // Only the pixels the scaling takes are kept, so a map of any size takes little memory.
  return DepthPictureOfPng(ReadPngPicture(path, PngSampling{kPlaneColumns, kPictureRows}));
}

}  // namespace dotveil
