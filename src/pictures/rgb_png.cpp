// On libpng's simplified writer, which reports its failures in the image's message instead of
// by longjmp; the picture is made in memory, so that the resolution chunk can join it.
#include "pictures/rgb_png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "files/replace_file.h"
#include "pictures/png_resolution.h"

namespace dotveil {

std::vector<std::uint8_t> EncodeRgbPng(int width_px, int height_px,
                                       std::span<const std::uint8_t> rgb,
                                       std::optional<double> dpi) {
  constexpr std::size_t kChannels = 3;
  if (width_px <= 0 || height_px <= 0) throw std::runtime_error("the picture has no pixels");
  // libpng is given only a pointer to the pixels, so a span of another length has to be stopped
  // here, before it reads past the end.
  if (rgb.size() !=
      static_cast<std::size_t>(width_px) * static_cast<std::size_t>(height_px) * kChannels)
    throw std::runtime_error("the picture's pixels do not match its size");
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_px);
  image.height = static_cast<png_uint_32>(height_px);
  image.format = PNG_FORMAT_RGB;
  // An upper bound on the encoded size, even for pixels that do not compress.
  std::vector<std::uint8_t> file(PNG_IMAGE_PNG_SIZE_MAX(image));
  png_alloc_size_t bytes = file.size();
  // Bytes goes in as the buffer's capacity and comes back as the size written. The zero stride
  // means rows packed without gaps, top row first.
  const bool written =
      png_image_write_to_memory(&image, file.data(), &bytes, 0, rgb.data(), 0, nullptr) != 0;
  // The reason is copied out so that the image can be released before the throw.
  const std::string message = written ? "" : image.message;
  png_image_free(&image);
  if (!written) throw std::runtime_error(message);
  // Cuts off the unused tail of the buffer, which would otherwise follow the PNG's end.
  file.resize(bytes);
  if (dpi) AddResolutionChunk(file, *dpi);
  return file;
}

void WriteRgbPng(int width_px, int height_px, std::span<const std::uint8_t> rgb,
                 const std::filesystem::path& path, std::optional<double> dpi) {
  // Encoded before the file is touched: a picture that cannot be encoded throws here.
  const std::vector<std::uint8_t> file = EncodeRgbPng(width_px, height_px, rgb, dpi);
  // An empty string reports success; otherwise the text of errno says why the write fell short.
  WriteFileReplacing(path, [&](std::FILE* out) -> std::string {
    return std::fwrite(file.data(), 1, file.size(), out) == file.size()
               ? std::string()
               : std::string(std::strerror(errno));
  });
}

// The cast below views the pixels as plain bytes, so padding in Rgb8 would shift every colour
// after the first pixel.
static_assert(sizeof(Rgb8) == 3, "a row of Rgb8 is a row of RGB bytes");

void WriteRgbPng(const RgbPicture& picture, const std::filesystem::path& path,
                 std::optional<double> dpi) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(picture.pixels.data());
  WriteRgbPng(picture.width_px, picture.height_px,
              std::span(bytes, picture.pixels.size() * sizeof(Rgb8)), path, dpi);
}

}  // namespace dotveil
