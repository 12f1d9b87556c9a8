#include "pictures/stereogram_input.h"

#include <string>

#include "files/input_error.h"
#include "pictures/png_picture.h"

namespace dotveil {

std::vector<std::uint8_t> ReadStereogramPng(const std::filesystem::path& path) {
  // Read as a grid of the stereogram's size, so that a picture of another size, whatever its
  // header claims, takes no more memory than a stereogram before it is refused.
  const PngPicture png =
      ReadPngPicture(path, PngSampling{kStereogramWidthPx, kStereogramHeightPx});
  if (png.colours != PngColours::Palette)
    throw InputError("not a PNG with a palette: a stereogram's pixels are colour numbers");
  if (png.source_width_px != kStereogramWidthPx || png.source_height_px != kStereogramHeightPx)
    throw InputError("the picture is " + std::to_string(png.source_width_px) + " x " +
                     std::to_string(png.source_height_px) + ", not the " +
                     std::to_string(kStereogramWidthPx) + " x " +
                     std::to_string(kStereogramHeightPx) + " of a full-screen stereogram");
  std::vector<std::uint8_t> pixels;
  pixels.reserve(static_cast<std::size_t>(kStereogramWidthPx) * kStereogramHeightPx);
  for (int y = 0; y < png.height_px; ++y)
    for (int x = 0; x < png.width_px; ++x)
      pixels.push_back(static_cast<std::uint8_t>(png.Sample(x, y, 0)));
  return pixels;
}

}  // namespace dotveil
