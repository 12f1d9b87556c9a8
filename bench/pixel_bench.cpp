// The pixel operations as the drawing used to call them, through the device, which looks at
// the host and the quit key between its steps: read a pixel and write it a strip's width to the
// right, over the whole 640 x 480 screen; and PlotPixel and ReadPixel alone. Each is timed
// against the same loop over a plain 640 x 480 byte array, checked to give the same screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "anchored.h"
#include "device/device.h"
#include "support/test_host.h"

namespace dotveil {
namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kShiftPx = 80;  // a pattern strip's width: the copy reads what it wrote before

using Pixels = std::vector<std::uint8_t>;

Pixels Strip() {
  Pixels pixels(kWidth * kHeight, 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kShiftPx; ++x)
      pixels[static_cast<std::size_t>(y * kWidth + x)] = static_cast<std::uint8_t>((x + y) % 13 + 1);
  return pixels;
}

// The screen and its anchor array from the same start; work and anchor go over both.
struct PixelBench {
  testing::TestHost host;
  Device device{host};
  Pixels start = Strip();
  Pixels anchor;
  PixelBench() { device.SetScreenMode(ScreenMode::Graphics640x480); }
  void Prepare() {
    anchor = start;
    std::memcpy(device.screen().GraphicsPixels().data(), start.data(), start.size());
  }
  bool Same() const {
    const Frame frame = device.screen().CurrentFrame();
    return std::equal(frame.pixels.begin(), frame.pixels.end(), anchor.begin());
  }
};

template <class Work, class Anchor>
void Run(benchmark::State& state, PixelBench& bench, Work work, Anchor anchor) {
  const auto prepare = [&] { bench.Prepare(); };
  prepare();
  work();
  anchor();
  if (!bench.Same()) state.SkipWithError("the anchor gives another screen");
  bench::TimeAgainstAnchor(state, prepare, work, anchor);
}

void BM_ReadThenPlotShifted(benchmark::State& state) {
  PixelBench bench;
  const auto work = [&] {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x + kShiftPx < kWidth; ++x)
        bench.device.PlotPixel(x + kShiftPx, y, bench.device.ReadPixel(x, y));
    benchmark::ClobberMemory();
  };
  const auto anchor = [&] {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x + kShiftPx < kWidth; ++x)
        bench.anchor[static_cast<std::size_t>(y * kWidth + x + kShiftPx)] =
            bench.anchor[static_cast<std::size_t>(y * kWidth + x)];
    benchmark::ClobberMemory();
  };
  Run(state, bench, work, anchor);
}
BENCHMARK(BM_ReadThenPlotShifted)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PlotPixel(benchmark::State& state) {
  PixelBench bench;
  const auto work = [&] {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) bench.device.PlotPixel(x, y, (x ^ y) & 15);
    benchmark::ClobberMemory();
  };
  const auto anchor = [&] {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        bench.anchor[static_cast<std::size_t>(y * kWidth + x)] = static_cast<std::uint8_t>((x ^ y) & 15);
    benchmark::ClobberMemory();
  };
  Run(state, bench, work, anchor);
}
BENCHMARK(BM_PlotPixel)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ReadPixel(benchmark::State& state) {
  PixelBench bench;
  int sum = 0, anchor_sum = 0;
  const auto work = [&] {
    sum = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) sum += bench.device.ReadPixel(x, y);
    benchmark::DoNotOptimize(sum);
  };
  const auto anchor = [&] {
    anchor_sum = 0;
    for (const std::uint8_t pixel : bench.anchor) anchor_sum += pixel;
    benchmark::DoNotOptimize(anchor_sum);
  };
  Run(state, bench, work, anchor);
  if (sum != anchor_sum) state.SkipWithError("the anchor sums another screen");
}
BENCHMARK(BM_ReadPixel)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dotveil
