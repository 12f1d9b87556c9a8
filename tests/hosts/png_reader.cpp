/*
 * Runs libpng's row-by-row reader over an opened stream and fills a StoredPng from it.
 * ReadStoredPng owns the stream and words the error, while ReadInto owns the libpng structs and
 * reports just success or failure. No transform is requested between the header and the rows, so
 * samples keep the packing they have in the file.
 */
#include "hosts/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace dotveil::testing {

namespace {

// Plain values only between setjmp and the end of this function.
bool ReadInto(std::FILE* file, StoredPng& image) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // With no error handlers given above, libpng reports a fault by jumping back here, so this must
  // stand before the first call that reads.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  image.width_px = static_cast<int>(png_get_image_width(png, info));
  image.height_px = static_cast<int>(png_get_image_height(png, info));
  image.bit_depth = png_get_bit_depth(png, info);
  image.colour_type = png_get_color_type(png, info);
  png_colorp palette = nullptr;
  int entries = 0;
  // The entries belong to libpng and go with its structs, hence the copy. Without a PLTE chunk the
  // palette stays empty.
  if (png_get_PLTE(png, info, &palette, &entries) & PNG_INFO_PLTE)
    for (int i = 0; i < entries; ++i)
      image.palette.push_back({palette[i].red, palette[i].green, palette[i].blue});
  const png_size_t row_bytes = png_get_rowbytes(png, info);
  image.pixels.resize(row_bytes * static_cast<std::size_t>(image.height_px));
  for (int y = 0; y < image.height_px; ++y)
    png_read_row(png, image.pixels.data() + row_bytes * static_cast<std::size_t>(y), nullptr);
  // Reads the chunks after the last row, so a file cut off there fails too.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

std::optional<StoredPng> ReadStoredPng(const std::filesystem::path& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot open " + path.string();
    return std::nullopt;
  }
  StoredPng image;
  const bool read = ReadInto(file, image);
  std::fclose(file);
  if (!read) {
    error = path.string() + " is not a readable PNG";
    return std::nullopt;
  }
  return image;
}

}  // namespace dotveil::testing
