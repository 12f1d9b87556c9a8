// On libpng's simplified writer, which keeps 16-bit linear samples as they are.
#include "pictures/depth_field_png.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/replace_file.h"

namespace dotveil {

void WriteDepthFieldPng(const DepthField& field, const std::filesystem::path& path) {
  constexpr double kLargestGrey = 65535;
  // Comes before the reserve, where a negative size cast to size_t would turn huge.
  if (field.width_px() <= 0 || field.height_px() <= 0)
    throw std::runtime_error("the depth field has no pixels");
  std::vector<std::uint16_t> greys;
  greys.reserve(static_cast<std::size_t>(field.width_px()) *
                static_cast<std::size_t>(field.height_px()));
  // Clamping first keeps the product within 16 bits: 1.2 gives 65535, and 0.5 gives 32767.5, which
  // lround takes up to 32768.
  for (int y = 0; y < field.height_px(); ++y)
    for (const double z : field.row(y))
      greys.push_back(
          static_cast<std::uint16_t>(std::lround(std::clamp(z, 0.0, 1.0) * kLargestGrey)));
  WriteFileReplacing(path, [&](std::FILE* file) -> std::string {
    // Zeroed because libpng expects its unset fields, the opaque pointer among them, to be null.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(field.width_px());
    image.height = static_cast<png_uint_32>(field.height_px());
    image.format = PNG_FORMAT_LINEAR_Y;
    // The first 0 keeps 16-bit samples, the second means rows packed without gaps, as greys holds
    // them.
    const bool written = png_image_write_to_stdio(&image, file, 0, greys.data(), 0, nullptr) != 0;
    // Copied into a string because image ends with this call; empty means success.
    const std::string message = written ? "" : image.message;
    png_image_free(&image);
    return message;
  });
}

}  // namespace dotveil
