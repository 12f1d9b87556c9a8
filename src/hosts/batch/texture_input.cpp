/*
 * Reads a PNG and turns each pixel into 8-bit RGB, row by row from the top, so pixel (x, y) lies
 * at y * width + x. Grey fills all three channels and palette pictures are looked up in their
 * colours.
 */
#include "hosts/batch/texture_input.h"

#include "hosts/batch/png_picture.h"

namespace dotveil {

namespace {

constexpr int kLargestLevel = 255;

std::uint8_t Level(const PngPicture& picture, int x, int y, int channel) {
  const int largest = picture.MaxSample();
  // Adding half the divisor rounds to the nearest level instead of down: 1000 of 65535 is about
  // 3.89, and (255000 + 32767) / 65535 gives 4.
  return static_cast<std::uint8_t>((picture.Sample(x, y, channel) * kLargestLevel + largest / 2) /
                                   largest);
}

Rgb8 ColourAt(const PngPicture& picture, int x, int y) {
  switch (picture.colours) {
    case PngColours::Grey:
    case PngColours::GreyAlpha: {
      const std::uint8_t grey = Level(picture, x, y, 0);
      return {grey, grey, grey};
    }
    case PngColours::Rgb:
    case PngColours::RgbAlpha:
      return {Level(picture, x, y, 0), Level(picture, x, y, 1), Level(picture, x, y, 2)};
    case PngColours::Palette: {
      const auto index = static_cast<std::size_t>(picture.Sample(x, y, 0));
      // A pixel may name a colour beyond the end of a short palette; it gets a default Rgb8
      // instead of a read past the end.
      if (index >= picture.palette.size()) return {};
      const auto& colour = picture.palette[index];
      return {colour[0], colour[1], colour[2]};
    }
  }
  return {};
}

}  // namespace

RgbPicture ReadTexture(const std::filesystem::path& path) {
  const PngPicture picture = ReadPngPicture(path);
  RgbPicture texture{picture.width_px, picture.height_px, {}};
  texture.pixels.reserve(static_cast<std::size_t>(picture.width_px) * picture.height_px);
  for (int y = 0; y < picture.height_px; ++y)
    for (int x = 0; x < picture.width_px; ++x) texture.pixels.push_back(ColourAt(picture, x, y));
  return texture;
}

}  // namespace dotveil
