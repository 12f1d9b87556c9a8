// On libpng's simplified writer, which reports its failures in the image's message instead of
// by longjmp. It marks 16-bit grey as linear light (gamma 1.0); readers of depth maps, as
// dotveil-render and pngtopnm, take the levels as they are stored.
#include "lookmeasure/grey16_png.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/replace_file.h"

namespace dotveil::look {

namespace {

constexpr double kLargestLevel = 65535.0;

}  // namespace

void WriteDepthPng16(const DepthField& depth, const std::filesystem::path& path) {
  if (depth.width_px() < 1 || depth.height_px() < 1)
    throw std::runtime_error("the depth map has no pixels");
  std::vector<png_uint_16> levels;
  levels.reserve(static_cast<std::size_t>(depth.width_px()) *
                 static_cast<std::size_t>(depth.height_px()));
  for (int y = 0; y < depth.height_px(); ++y)
    for (const double z : depth.row(y))
      levels.push_back(
          static_cast<png_uint_16>(std::lround(std::clamp(z, 0.0, 1.0) * kLargestLevel)));
  WriteFileReplacing(path, [&](std::FILE* file) -> std::string {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(depth.width_px());
    image.height = static_cast<png_uint_32>(depth.height_px());
    image.format = PNG_FORMAT_LINEAR_Y;
    const bool written = png_image_write_to_stdio(&image, file, 0, levels.data(), 0, nullptr) != 0;
    const std::string message = written ? "" : image.message;
    png_image_free(&image);
    return message;
  });
}

}  // namespace dotveil::look
