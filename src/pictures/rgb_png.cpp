// On libpng's simplified writer, which reports its failures in the image's message instead of
// by longjmp.
#include "pictures/rgb_png.h"

#include <png.h>

#include <stdexcept>
#include <string>

#include "files/replace_file.h"

namespace dotveil {

void WriteRgbPng(int width_px, int height_px, std::span<const std::uint8_t> rgb,
                 const std::filesystem::path& path) {
  constexpr std::size_t kChannels = 3;
  if (width_px <= 0 || height_px <= 0) throw std::runtime_error("the picture has no pixels");
  if (rgb.size() !=
      static_cast<std::size_t>(width_px) * static_cast<std::size_t>(height_px) * kChannels)
    throw std::runtime_error("the picture's pixels do not match its size");
  WriteFileReplacing(path, [&](std::FILE* file) -> std::string {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_px);
    image.height = static_cast<png_uint_32>(height_px);
    image.format = PNG_FORMAT_RGB;
    const bool written = png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr) != 0;
    const std::string message = written ? "" : image.message;
    png_image_free(&image);
    return message;
  });
}

static_assert(sizeof(Rgb8) == 3, "a row of Rgb8 is a row of RGB bytes");

void WriteRgbPng(const RgbPicture& picture, const std::filesystem::path& path) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(picture.pixels.data());
  WriteRgbPng(picture.width_px, picture.height_px,
              std::span(bytes, picture.pixels.size() * sizeof(Rgb8)), path);
}

}  // namespace dotveil
