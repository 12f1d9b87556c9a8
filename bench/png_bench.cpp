// Writing a stereogram as a PNG file, timed against its anchor: libdeflate at the writer's
// level over the same rows (each with its filter byte, as PNG stores them), written unsynced to
// a file of the same folder; checked by reading the PNG back to the same colour numbers. And the
// writer's compressor against zlib's fastest level on the same rows, the sizes beside the times.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <random>
#include <vector>

#include "anchored.h"
#include "device/frame.h"
#include "pictures/frame_png.h"
#include "support/temp_folder.h"

namespace dotveil {
namespace {

constexpr int kWidth = 640, kHeight = 480, kStrip = 80;
constexpr int kWriterLevel = 1;  // libdeflate's level that the writer uses
constexpr int kZlibFastest = 1;

// A dot pattern's look: a random strip of colours 1 to 13 repeated every 80 columns.
std::vector<std::uint8_t> Stereogram() {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> colour(1, 13);
  std::vector<std::uint8_t> strip(kStrip * kHeight), pixels(kWidth * kHeight);
  for (std::uint8_t& c : strip) c = static_cast<std::uint8_t>(colour(random));
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      pixels[static_cast<std::size_t>(y * kWidth + x)] = strip[static_cast<std::size_t>(y * kStrip + x % kStrip)];
  return pixels;
}

std::vector<std::uint8_t> ReadIndices(const std::string& path) {
  std::vector<std::uint8_t> pixels;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return pixels;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_info(png, info);
    if (png_get_image_width(png, info) == kWidth && png_get_image_height(png, info) == kHeight &&
        png_get_bit_depth(png, info) == 8) {
      pixels.resize(kWidth * kHeight);
      for (int y = 0; y < kHeight; ++y) png_read_row(png, &pixels[static_cast<std::size_t>(y * kWidth)], nullptr);
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return pixels;
}

// The rows as PNG stores them: each led by its filter byte, 0 (none).
std::vector<std::uint8_t> StoredRows(const std::vector<std::uint8_t>& pixels) {
  std::vector<std::uint8_t> rows;
  for (int y = 0; y < kHeight; ++y) {
    rows.push_back(0);
    rows.insert(rows.end(), pixels.begin() + y * kWidth, pixels.begin() + (y + 1) * kWidth);
  }
  return rows;
}

struct Compressor {
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(kWriterLevel);
  ~Compressor() { libdeflate_free_compressor(compressor); }
  std::size_t Compress(const std::vector<std::uint8_t>& rows, std::vector<std::uint8_t>& out) const {
    out.resize(libdeflate_zlib_compress_bound(compressor, rows.size()));
    return libdeflate_zlib_compress(compressor, rows.data(), rows.size(), out.data(), out.size());
  }
};

std::size_t ZlibCompress(const std::vector<std::uint8_t>& rows, std::vector<std::uint8_t>& out) {
  out.resize(compressBound(rows.size()));
  uLongf size = out.size();
  compress2(out.data(), &size, rows.data(), rows.size(), kZlibFastest);
  return size;
}

// The rows back out of a zlib stream, to check a compressor.
std::vector<std::uint8_t> Inflated(const std::vector<std::uint8_t>& stream, std::size_t size,
                                   std::size_t expected) {
  std::vector<std::uint8_t> rows(expected);
  uLongf got = rows.size();
  if (uncompress(rows.data(), &got, stream.data(), size) != Z_OK || got != expected) rows.clear();
  return rows;
}

void BM_WriteStereogramPng(benchmark::State& state) {
  testing::TempFolder folder;
  const std::vector<std::uint8_t> pixels = Stereogram();
  const std::vector<Rgb6> palette(16, Rgb6{20, 40, 60});
  const Frame frame{kWidth, kHeight, pixels, palette};
  const std::string path = (folder / "picture.png").string(), anchor_path = (folder / "anchor.z").string();
  const std::vector<std::uint8_t> rows = StoredRows(pixels);
  const Compressor compressor;
  std::vector<std::uint8_t> compressed;
  const auto work = [&] { WriteFramePng(frame, path); };
  const auto anchor = [&] {
    const std::size_t size = compressor.Compress(rows, compressed);
    std::FILE* file = std::fopen(anchor_path.c_str(), "wb");
    std::fwrite(compressed.data(), 1, size, file);
    std::fclose(file);
  };
  work();
  anchor();
  if (ReadIndices(path) != pixels) state.SkipWithError("the PNG does not hold the picture");
  bench::TimeAgainstAnchor(state, [] {}, work, anchor);
}
BENCHMARK(BM_WriteStereogramPng)->UseManualTime()->Unit(benchmark::kMillisecond);

// The writer's compressor (libdeflate, fastest level) against zlib's fastest level, the anchor.
void BM_CompressStereogramRows(benchmark::State& state) {
  const std::vector<std::uint8_t> rows = StoredRows(Stereogram());
  const Compressor compressor;
  std::vector<std::uint8_t> ours, zlibs;
  std::size_t our_size = 0, zlib_size = 0;
  const auto work = [&] { our_size = compressor.Compress(rows, ours); };
  const auto anchor = [&] { zlib_size = ZlibCompress(rows, zlibs); };
  work();
  anchor();
  if (Inflated(ours, our_size, rows.size()) != rows || Inflated(zlibs, zlib_size, rows.size()) != rows)
    state.SkipWithError("a compressor does not give the rows back");
  bench::TimeAgainstAnchor(state, [] {}, work, anchor);
  state.counters["bytes"] = static_cast<double>(our_size);
  state.counters["anchor_bytes"] = static_cast<double>(zlib_size);
}
BENCHMARK(BM_CompressStereogramRows)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotveil
