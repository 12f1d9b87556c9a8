// On libpng's full writer (its simplified writer marks 16-bit samples as linear light with a
// gamma chunk). libpng reports its errors by longjmp, so the frame that holds setjmp keeps only
// plain values; the samples are laid out before it.
#include "lookmeasure/grey16_png.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/common/replace_file.h"

namespace dotveil::look {

namespace {

constexpr int kBitDepth = 16;
constexpr double kLargestLevel = 65535.0;
constexpr std::size_t kErrorTextSize = 200;

struct WriteState {
  std::jmp_buf jump;
  std::array<char, kErrorTextSize> text{};
};

void OnError(png_structp png, png_const_charp message) {
  auto* state = static_cast<WriteState*>(png_get_error_ptr(png));
  std::snprintf(state->text.data(), state->text.size(), "%s", message);
  std::longjmp(state->jump, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// rows holds height_px rows of width_px samples, two bytes each, high byte first.
bool WriteStream(std::FILE* file, const std::uint8_t* rows, int width_px, int height_px,
                 WriteState& state) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(state.text.data(), state.text.size(), "out of memory");
    return false;
  }
  if (setjmp(state.jump)) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width_px), static_cast<png_uint_32>(height_px),
               kBitDepth, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::size_t row_bytes = static_cast<std::size_t>(width_px) * 2;
  for (int y = 0; y < height_px; ++y)
    png_write_row(png, rows + static_cast<std::size_t>(y) * row_bytes);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void WriteDepthPng16(const DepthField& depth, const std::filesystem::path& path) {
  const int width = depth.width_px();
  const int height = depth.height_px();
  if (width < 1 || height < 1) throw std::runtime_error("the depth map has no pixels");
  std::vector<std::uint8_t> rows;
  rows.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 2);
  for (int y = 0; y < height; ++y) {
    for (const double z : depth.row(y)) {
      const auto level =
          static_cast<std::uint16_t>(std::lround(std::clamp(z, 0.0, 1.0) * kLargestLevel));
      rows.push_back(static_cast<std::uint8_t>(level >> 8));
      rows.push_back(static_cast<std::uint8_t>(level & 0xff));
    }
  }
  WriteFileReplacing(path, [&](std::FILE* file) {
    WriteState state;
    return WriteStream(file, rows.data(), width, height, state) ? std::string()
                                                                : std::string(state.text.data());
  });
}

}  // namespace dotveil::look
