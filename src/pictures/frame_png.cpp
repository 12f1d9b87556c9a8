// The PNG writer of screen pictures, on libpng, with libdeflate compressing the rows of pictures
// with a palette. libpng reports its errors by longjmp, so all of the C++ work (checks, names,
// compression, the rename) stays outside the one function that holds setjmp.
#include "pictures/frame_png.h"

#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "files/replace_file.h"
#include "pictures/png_resolution.h"

namespace dotveil {

namespace {

constexpr std::size_t kMaxPaletteEntries = 256;
constexpr std::size_t kErrorTextSize = 200;

// Pictures with a palette: no row filter, and the rows compressed whole by libdeflate at its
// fastest level, chosen by measurement on 640 x 480 stereograms: 0.8 ms for 46 KB, where zlib's
// fastest level takes 1.8 ms for 64 KB and libpng's default level 6 about 13 ms for 43 KB. Row
// filters only cost time here: a stereogram's colour numbers do not run in gradients, and every
// filter made the files larger at every level. Grey pictures keep libpng's defaults.
constexpr int kDeflateLevel = 1;
constexpr std::uint8_t kNoRowFilter = 0;  // the filter byte that leads each stored row
// The compressed rows go out in data chunks of at most this many bytes.
constexpr std::size_t kDataChunkBytes = std::size_t{1} << 20;
constexpr std::array<png_byte, 4> kDataChunkName{'I', 'D', 'A', 'T'};
constexpr std::array<png_byte, 4> kEndChunkName{'I', 'E', 'N', 'D'};

struct PngErrorState {
  std::jmp_buf jump;
  std::array<char, kErrorTextSize> text;
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
  std::snprintf(state->text.data(), state->text.size(), "%s", message);
  std::longjmp(state->jump, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// What a PNG holds: 8-bit samples, one per pixel, as colour numbers of a palette or as grey levels.
struct PngImage {
  int width_px = 0;
  int height_px = 0;
  const std::uint8_t* pixels = nullptr;  // row by row
  const png_color* palette = nullptr;    // none: grey levels
  int palette_entries = 0;
  // When given, the rows as the file stores them, already compressed; pixels is then unused.
  const std::uint8_t* compressed = nullptr;
  std::size_t compressed_bytes = 0;
  std::uint32_t pixels_per_metre = 0;  // 0: no resolution chunk
};

struct FreeCompressor {
  void operator()(libdeflate_compressor* compressor) const {
    libdeflate_free_compressor(compressor);
  }
};

// A zlib stream in a buffer of room for the worst case, of which `bytes` are used: not cleared
// beforehand, as only what the compressor writes is ever read.
struct CompressedRows {
  std::unique_ptr<std::uint8_t[]> data;
  std::size_t bytes = 0;
};

// The rows as a PNG stores them, each led by its filter byte, as one zlib stream. Each thread
// keeps its compressor for the pictures it writes after the first.
CompressedRows CompressRows(const std::uint8_t* pixels, int width_px, int height_px) {
  thread_local const std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor(
      libdeflate_alloc_compressor(kDeflateLevel));
  if (!compressor) throw std::runtime_error("out of memory compressing the picture");
  const auto width = static_cast<std::size_t>(width_px);
  const std::size_t stored_row = width + 1;
  const std::size_t stored_bytes = stored_row * static_cast<std::size_t>(height_px);
  // Left uninitialised, as every byte is written (the web page's C++ library has no
  // make_unique_for_overwrite).
  const std::unique_ptr<std::uint8_t[]> rows(new std::uint8_t[stored_bytes]);
  for (std::size_t y = 0; y < static_cast<std::size_t>(height_px); ++y) {
    rows[y * stored_row] = kNoRowFilter;
    std::memcpy(&rows[y * stored_row + 1], pixels + y * width, width);
  }
  const std::size_t room = libdeflate_zlib_compress_bound(compressor.get(), stored_bytes);
  CompressedRows compressed{std::unique_ptr<std::uint8_t[]>(new std::uint8_t[room]), 0};
  compressed.bytes = libdeflate_zlib_compress(compressor.get(), rows.get(), stored_bytes,
                                              compressed.data.get(), room);
  if (compressed.bytes == 0)
    throw std::runtime_error("the compressed picture did not fit its bound");
  return compressed;
}

// Writes the image to an open file. Only plain values live in this frame, as longjmp skips
// destructors. Returns false with the reason in state.text.
bool WritePngStream(std::FILE* file, const PngImage& image, PngErrorState& state) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
  if (!png) {
    std::snprintf(state.text.data(), state.text.size(), "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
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
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width_px),
               static_cast<png_uint_32>(image.height_px), 8,
               image.palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (image.palette) png_set_PLTE(png, info, image.palette, image.palette_entries);
  if (image.pixels_per_metre)
    png_set_pHYs(png, info, image.pixels_per_metre, image.pixels_per_metre, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  if (image.compressed) {
    // libpng frames the data chunks and the end; the rows inside are compressed already.
    for (std::size_t at = 0; at < image.compressed_bytes; at += kDataChunkBytes)
      png_write_chunk(png, kDataChunkName.data(), image.compressed + at,
                      std::min(kDataChunkBytes, image.compressed_bytes - at));
    png_write_chunk(png, kEndChunkName.data(), nullptr, 0);
  } else {
    const std::size_t width = static_cast<std::size_t>(image.width_px);
    for (int y = 0; y < image.height_px; ++y)
      png_write_row(png, image.pixels + static_cast<std::size_t>(y) * width);
    png_write_end(png, info);
  }
  png_destroy_write_struct(&png, &info);
  return true;
}

void CheckSize(int width_px, int height_px, std::size_t pixels) {
  if (width_px <= 0 || height_px <= 0) throw std::runtime_error("the picture has no pixels");
  if (pixels != static_cast<std::size_t>(width_px) * static_cast<std::size_t>(height_px))
    throw std::runtime_error("the picture's pixels do not match its size");
}

PendingReplacement StartPng(const PngImage& image, const std::filesystem::path& path) {
  return StartFileReplacing(path, [&](std::FILE* file) {
    PngErrorState state{};
    return WritePngStream(file, image, state) ? std::string() : std::string(state.text.data());
  });
}

void CheckFrame(const Frame& frame) {
  CheckSize(frame.width_px, frame.height_px, frame.pixels.size());
  if (frame.palette.empty() || frame.palette.size() > kMaxPaletteEntries)
    throw std::runtime_error("the picture's palette has no room in a PNG");
  // A colour number beyond the palette would make a PNG that readers refuse.
  const std::uint8_t highest = *std::max_element(frame.pixels.begin(), frame.pixels.end());
  if (highest >= frame.palette.size())
    throw std::runtime_error("a colour number lies beyond the picture's palette");
}

}  // namespace

void WriteFramePng(const Frame& frame, const std::filesystem::path& path,
                   std::optional<double> dpi) {
  StartFramePng(frame, path, dpi).Complete();
}

PendingReplacement StartFramePng(const Frame& frame, const std::filesystem::path& path,
                                 std::optional<double> dpi) {
  CheckFrame(frame);
  std::array<png_color, kMaxPaletteEntries> palette{};
  for (std::size_t i = 0; i < frame.palette.size(); ++i)
    palette[i] = png_color{WidenLevel(frame.palette[i].red), WidenLevel(frame.palette[i].green),
                           WidenLevel(frame.palette[i].blue)};

  const CompressedRows compressed =
      CompressRows(frame.pixels.data(), frame.width_px, frame.height_px);
  return StartPng({frame.width_px, frame.height_px, frame.pixels.data(), palette.data(),
                   static_cast<int>(frame.palette.size()), compressed.data.get(), compressed.bytes,
                   dpi ? PixelsPerMetre(*dpi) : 0},
                  path);
}

void WriteGreyPng(int width_px, int height_px, std::span<const std::uint8_t> levels,
                  const std::filesystem::path& path) {
  CheckSize(width_px, height_px, levels.size());
  StartPng({width_px, height_px, levels.data(), nullptr, 0}, path).Complete();
}

}  // namespace dotveil
