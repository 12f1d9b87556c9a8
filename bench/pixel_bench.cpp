// The pixel operations as the stereogram drawing uses them: read a pixel and write it a depth's
// distance to the right, over the whole 640 x 480 screen, through the device, which looks at the
// host and the quit key between its steps. Reported per call of PlotPixel or ReadPixel.
#include <benchmark/benchmark.h>

#include "device/device.h"
#include "support/test_host.h"

namespace dotveil {
namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kShiftPx = 80;  // a pattern strip's width: the copy reads what it wrote before

void FillStrip(Device& device) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kShiftPx; ++x) device.PlotPixel(x, y, (x + y) % 13 + 1);
}

void BM_ReadThenPlotShifted(benchmark::State& state) {
  testing::TestHost host;
  Device device(host);
  device.SetScreenMode(ScreenMode::Graphics640x480);
  FillStrip(device);
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x + kShiftPx < kWidth; ++x)
        device.PlotPixel(x + kShiftPx, y, device.ReadPixel(x, y));
    benchmark::DoNotOptimize(device.ReadPixel(kWidth - 1, kHeight - 1));
  }
  const double calls = 2.0 * kHeight * (kWidth - kShiftPx);
  state.counters["calls"] = calls;
  state.counters["time_per_call"] = benchmark::Counter(
      calls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadThenPlotShifted)->Unit(benchmark::kMicrosecond);

void BM_PlotPixel(benchmark::State& state) {
  testing::TestHost host;
  Device device(host);
  device.SetScreenMode(ScreenMode::Graphics640x480);
  int colour = 0;
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) device.PlotPixel(x, y, colour);
    colour = (colour + 1) & 15;
    benchmark::ClobberMemory();
  }
  state.counters["time_per_call"] =
      benchmark::Counter(double{kWidth} * kHeight, benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlotPixel)->Unit(benchmark::kMicrosecond);

void BM_ReadPixel(benchmark::State& state) {
  testing::TestHost host;
  Device device(host);
  device.SetScreenMode(ScreenMode::Graphics640x480);
  FillStrip(device);
  for (auto _ : state) {
    int sum = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) sum += device.ReadPixel(x, y);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["time_per_call"] =
      benchmark::Counter(double{kWidth} * kHeight, benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadPixel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dotveil
