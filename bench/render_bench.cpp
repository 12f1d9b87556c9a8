// The two renderings at their slowest: depth 15 at every point of both planes, over a pattern
// that repeats every 80 columns, each timed against its anchor: the same copies written as a
// plain loop over a 640 x 480 byte array, in the same order (and, for the full-screen
// rendering's fastest order, row pair by row pair, also as dotveil-render draws an input alone,
// on two threads), checked to give the same screen.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "anchored.h"
#include "depth/data_set_files.h"
#include "device/device.h"
#include "render/two_thread_rendering.h"
#include "pattern/pattern_generators.h"
#include "render/stereogram_renderer.h"
#include "support/test_host.h"

namespace dotveil {
namespace {

constexpr std::int16_t kDeepest = 15;
constexpr int kWidth = 640, kHeight = 480, kStrip = 80;

DepthPlane DeepestPlane() {
  DepthPlane plane;
  for (auto& value : plane.words()) value = kDeepest;
  return plane;
}

using Pixels = std::vector<std::uint8_t>;

Pixels Pattern() {
  Pixels pixels(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      pixels[static_cast<std::size_t>(y * kWidth + x)] =
          static_cast<std::uint8_t>((x % kStrip + y) % 13 + 1);
  return pixels;
}

void Put(std::uint8_t* row, int x, std::uint8_t colour) {
  if (x >= 0 && x < kWidth) row[x] = colour;
}

// One full-screen depth point: the four copies of every block from column x leftwards.
void AnchorPoint(std::uint8_t* top, int x, int y, int d) {
  std::uint8_t* bottom = y + 1 < kHeight ? top + kWidth : nullptr;
  for (int s = x; s >= 0; s -= kStrip) {
    Put(top, s + d, top[s]);
    if (bottom) Put(bottom, s + d + 1, bottom[s + 1]);
    Put(top, s + d + 1, top[s + 1]);
    if (bottom) Put(bottom, s + d, bottom[s]);
  }
}

int FullScreenDepth(const DepthPlane& plane1, const DepthPlane& plane2, int x, int y) {
  const double q = y / 2.4;
  return q > 100 ? plane2.at(x / 2, static_cast<int>(std::nearbyint(q - 100)))
                 : plane1.at(x / 2, static_cast<int>(std::nearbyint(q)));
}

void AnchorFullScreen(Pixels& px, const DepthPlane& plane1, const DepthPlane& plane2) {
  for (int x = 560; x >= 80; x -= 2)
    for (int y = 479; y >= 1; y -= 2)
      if (const int d = FullScreenDepth(plane1, plane2, x, y))
        AnchorPoint(px.data() + y * kWidth, x, y, d);
}

void AnchorFullScreenByRows(Pixels& px, const DepthPlane& plane1, const DepthPlane& plane2) {
  for (int y = 1; y <= 479; y += 2)
    for (int x = 560; x >= 80; x -= 2)
      if (const int d = FullScreenDepth(plane1, plane2, x, y))
        AnchorPoint(px.data() + y * kWidth, x, y, d);
}

void AnchorPreview(Pixels& px, const DepthPlane& plane1, const DepthPlane& plane2) {
  for (int x = 280; x >= 40; --x)
    for (int y = 199; y >= 0; --y) {
      const int d = y >= 100 ? plane2.at(x, y > 100 ? y - 101 : 0) : plane1.at(x, y);
      if (!d) continue;
      std::uint8_t* row = px.data() + (y + 140) * kWidth;
      for (int s = x + 160; s >= 0; s -= kStrip) Put(row, s + d, row[kWidth + s]);
    }
}

using Anchor = void (*)(Pixels&, const DepthPlane&, const DepthPlane&);
using Drawing = void (*)(Device&, const DepthPlane&, const DepthPlane&);

template <RenderMode kMode, DrawingOrder kOrder>
void DrawInOrder(Device& device, const DepthPlane& plane1, const DepthPlane& plane2) {
  RenderStereogram(device, kMode, plane1, plane2, kOrder);
}

template <Drawing kDraw, Anchor kAnchor>
void BM_Render(benchmark::State& state) {
  testing::TestHost host;
  Device device(host);
  device.SetScreenMode(ScreenMode::Graphics640x480);
  const DepthPlane plane1 = DeepestPlane();
  const DepthPlane plane2 = DeepestPlane();
  const Pixels pattern = Pattern();
  Pixels anchor_pixels;
  const auto prepare = [&] {
    anchor_pixels = pattern;
    std::memcpy(device.screen().GraphicsPixels().data(), pattern.data(), pattern.size());
  };
  const auto work = [&] {
    kDraw(device, plane1, plane2);
    benchmark::DoNotOptimize(device.screen().ReadPixel(100, 100));
  };
  const auto anchor = [&] {
    kAnchor(anchor_pixels, plane1, plane2);
    benchmark::DoNotOptimize(anchor_pixels.data());
  };
  prepare();
  work();
  anchor();
  const Frame frame = device.screen().CurrentFrame();
  if (!std::equal(frame.pixels.begin(), frame.pixels.end(), anchor_pixels.begin()))
    state.SkipWithError("the anchor draws another picture");
  bench::TimeAgainstAnchor(state, prepare, work, anchor);
}

BENCHMARK(BM_Render<DrawInOrder<RenderMode::FullScreen, DrawingOrder::AsWatched>, AnchorFullScreen>)
    ->Name("RenderFullScreen/depth15/as_watched")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render<DrawInOrder<RenderMode::FullScreen, DrawingOrder::Fastest>, AnchorFullScreenByRows>)
    ->Name("RenderFullScreen/depth15/fastest")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// dotveil-render's drawing of an input alone, against the one-thread tight loop by rows.
BENCHMARK(BM_Render<RenderFullScreenOnTwoThreads, AnchorFullScreenByRows>)
    ->Name("RenderFullScreen/depth15/fastest_two_threads")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render<DrawInOrder<RenderMode::Preview, DrawingOrder::AsWatched>, AnchorPreview>)
    ->Name("RenderPreview/depth15")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotveil
