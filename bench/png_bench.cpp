// Writing a stereogram as a PNG file, timed against its anchor: zlib at the writer's level
// over the same rows (each with its filter byte, as PNG stores them), written to a file of the
// same folder; checked by reading the PNG back to the same colour numbers.
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <random>
#include <vector>

#include "anchored.h"
#include "device/frame.h"
#include "hosts/common/frame_png.h"
#include "support/temp_folder.h"

namespace dotveil {
namespace {

constexpr int kWidth = 640, kHeight = 480, kStrip = 80;
constexpr int kWriterLevel = 1;  // the level the writer uses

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

void BM_WriteStereogramPng(benchmark::State& state) {
  testing::TempFolder folder;
  const std::vector<std::uint8_t> pixels = Stereogram();
  const std::vector<Rgb6> palette(16, Rgb6{20, 40, 60});
  const Frame frame{kWidth, kHeight, pixels, palette};
  const std::string path = (folder / "picture.png").string(), anchor_path = (folder / "anchor.z").string();
  std::vector<std::uint8_t> rows;
  for (int y = 0; y < kHeight; ++y) {
    rows.push_back(0);  // no filter
    rows.insert(rows.end(), pixels.begin() + y * kWidth, pixels.begin() + (y + 1) * kWidth);
  }
  std::vector<std::uint8_t> compressed(compressBound(rows.size()));
  const auto work = [&] { WriteFramePng(frame, path); };
  const auto anchor = [&] {
    uLongf size = compressed.size();
    compress2(compressed.data(), &size, rows.data(), rows.size(), kWriterLevel);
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

}  // namespace
}  // namespace dotveil
