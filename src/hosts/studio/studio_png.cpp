/*
 * Drops the alpha byte of each RGBA pixel and hands the packed RGB bytes to the PNG encoder.
 */
#include "hosts/studio/studio_png.h"

#include "pictures/rgb_png.h"

namespace dotveil {

std::vector<std::uint8_t> EncodeStudioPng(const StudioPicture& picture, double dpi) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(picture.rgba.size() / 4 * 3);
  // Eight bytes, two pixels, become six; a trailing partial pixel would be skipped.
  for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
    rgb.insert(rgb.end(), picture.rgba.begin() + static_cast<std::ptrdiff_t>(i),
               picture.rgba.begin() + static_cast<std::ptrdiff_t>(i + 3));
  return EncodeRgbPng(picture.width_px, picture.height_px, rgb, dpi);
}

}  // namespace dotveil
