#include "pictures/texture_input.h"

#include <algorithm>

#include "pictures/png_picture.h"

namespace dotveil {

namespace {

constexpr int kLargestLevel = 255;

std::uint8_t Level(const PngPicture& picture, const std::uint8_t* row, int x, int channel) {
  const int largest = picture.MaxSample();
  return static_cast<std::uint8_t>(
      (picture.SampleInRow(row, x, channel) * kLargestLevel + largest / 2) / largest);
}

// The colour of pixel x of a row of samples laid out as the picture's.
Rgb8 ColourAt(const PngPicture& picture, const std::uint8_t* row, int x) {
  switch (picture.colours) {
    case PngColours::Grey:
    case PngColours::GreyAlpha: {
      const std::uint8_t grey = Level(picture, row, x, 0);
      return {grey, grey, grey};
    }
    case PngColours::Rgb:
    case PngColours::RgbAlpha:
      return {Level(picture, row, x, 0), Level(picture, row, x, 1), Level(picture, row, x, 2)};
    case PngColours::Palette: {
      const auto index = static_cast<std::size_t>(picture.SampleInRow(row, x, 0));
      if (index >= picture.palette.size()) return {};
      const auto& colour = picture.palette[index];
      return {colour[0], colour[1], colour[2]};
    }
  }
  return {};
}

}  // namespace

RgbPicture ReadTexture(const std::filesystem::path& path, const PictureSize& window) {
  PngPicture layout;
  RgbPicture texture;
  // Every row is decoded, so that a broken file is refused; only the window's are kept.
  ReadPngPictureRows(
      path, PngRowReader{[&](const PngPicture& known) {
                           layout = known;
                           texture.width_px = std::min(known.width_px, window.width_px);
                           texture.height_px = std::min(known.height_px, window.height_px);
                           texture.pixels.reserve(static_cast<std::size_t>(texture.width_px) *
                                                  static_cast<std::size_t>(texture.height_px));
                         },
                         [&](int y, const std::uint8_t* samples) {
                           if (y >= texture.height_px) return;
                           for (int x = 0; x < texture.width_px; ++x)
                             texture.pixels.push_back(ColourAt(layout, samples, x));
                         },
                         kMaxHeldInterlacedBytes});
  return texture;
}

}  // namespace dotveil
