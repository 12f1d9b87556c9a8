/*
 * Turns a PNG's samples into one 64-bit number per pixel, meant to be compared for equality.
 * ReadStereogramColours decodes the file, refuses it when it has too many pixels and hands the
 * rest to ColoursOf, which numbers each pixel by the picture's colour type. Numbers compare only
 * within one picture, as grey levels and colour keys are formed differently.
 */
#include "pictures/stereogram_colours.h"

#include <string>

#include "files/input_error.h"

namespace dotveil {

namespace {

// A colour number beyond the palette: a colour of its own, unlike any of the palette's.
constexpr std::uint64_t kBeyondPalette = std::uint64_t{1} << (3 * kColourKeyLevelBits);

std::uint64_t PaletteColour(const PngPicture& png, int index) {
  // With 4 palette entries, index 5 gives 2^48 + 5, above every key made of three 16-bit levels.
  if (index >= static_cast<int>(png.palette.size()))
    return kBeyondPalette | static_cast<std::uint64_t>(index);
  const auto& [red, green, blue] = png.palette[static_cast<std::size_t>(index)];
  return ColourKey(red, green, blue);
}

std::uint64_t PixelColour(const PngPicture& png, int x, int y) {
  switch (png.colours) {
    case PngColours::Palette:
      return PaletteColour(png, png.Sample(x, y, 0));
    case PngColours::Grey:
    case PngColours::GreyAlpha:
      return static_cast<std::uint64_t>(png.Sample(x, y, 0));
    case PngColours::Rgb:
    case PngColours::RgbAlpha:
      break;
  }
  return ColourKey(png.Sample(x, y, 0), png.Sample(x, y, 1), png.Sample(x, y, 2));
}

}  // namespace

ColourGrid ColoursOf(const PngPicture& png) {
  ColourGrid grid(png.width_px, png.height_px);
  for (int y = 0; y < png.height_px; ++y)
    for (int x = 0; x < png.width_px; ++x) grid.at(x, y) = PixelColour(png, x, y);
  return grid;
}

ColourGrid ReadStereogramColours(const std::filesystem::path& path) {
  const PngPicture png = ReadPngPicture(path);
  // Exactly 36,000,000 pixels still pass: 6000 x 6000 is read, 6001 x 6000 refused.
  if (static_cast<long>(png.width_px) * png.height_px > kMaxStereogramPixels)
    throw InputError("the picture is too large to reveal (" + std::to_string(png.width_px) + " x " +
                     std::to_string(png.height_px) + " pixels; at most " +
                     std::to_string(kMaxStereogramPixels / 1'000'000) + " million)");
  return ColoursOf(png);
}

}  // namespace dotveil
