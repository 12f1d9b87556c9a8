// The two renderings at their slowest: depth 15 at every point of both planes, over a pattern
// that repeats every 80 columns, through the device's own pixel operations.
#include <benchmark/benchmark.h>

#include "depth/data_set_files.h"
#include "device/device.h"
#include "pattern/pattern_generators.h"
#include "render/stereogram_renderer.h"
#include "support/test_host.h"

namespace dotveil {
namespace {

constexpr std::int16_t kDeepest = 15;

DepthPlane DeepestPlane() {
  DepthPlane plane;
  for (auto& value : plane.words()) value = kDeepest;
  return plane;
}

void FillPattern(Device& device) {
  for (int y = 0; y < Screen::kMaxHeightPx; ++y)
    for (int x = 0; x < Screen::kMaxWidthPx; ++x)
      device.screen().PlotPixel(x, y, (x % kPatternStripWidthPx + y) % 13 + 1);
}

template <RenderMode kMode>
void BM_Render(benchmark::State& state) {
  testing::TestHost host;
  Device device(host);
  device.SetScreenMode(ScreenMode::Graphics640x480);
  const DepthPlane plane1 = DeepestPlane();
  const DepthPlane plane2 = DeepestPlane();
  for (auto _ : state) {
    state.PauseTiming();
    FillPattern(device);
    state.ResumeTiming();
    RenderStereogram(device, kMode, plane1, plane2);
    benchmark::DoNotOptimize(device.screen().ReadPixel(100, 100));
  }
}

BENCHMARK(BM_Render<RenderMode::FullScreen>)
    ->Name("RenderFullScreen/depth15")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render<RenderMode::Preview>)
    ->Name("RenderPreview/depth15")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotveil
