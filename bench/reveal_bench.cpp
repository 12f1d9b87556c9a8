// Revealing a 1920 x 1080 stereogram of a sphere in the default geometry: the decoder on one core
// (the anchor) and on every core, which must give the same separations.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <stdexcept>

#include "sirds/stereo_decoder.h"

namespace dotveil {
namespace {

constexpr int kWidthPx = 1920;
constexpr int kHeightPx = 1080;

// Each pixel copies the one s(z) to its left, z a sphere filling most of the height: every pair
// of a point is equal, as in a linked stereogram, and colours are random where nothing is copied.
ColourGrid SpherePicture() {
  const StereoGeometry geometry;
  std::mt19937 random(1);
  ColourGrid picture(kWidthPx, kHeightPx);
  const double radius = 0.45 * kHeightPx;
  for (int y = 0; y < kHeightPx; ++y)
    for (int x = 0; x < kWidthPx; ++x) {
      const double dx = (x - kWidthPx / 2.0) / radius;
      const double dy = (y - kHeightPx / 2.0) / radius;
      const double z = dx * dx + dy * dy < 1.0 ? std::sqrt(1.0 - dx * dx - dy * dy) : 0.0;
      const int s = geometry.Separation(z);
      picture.at(x, y) = x >= s ? picture.at(x - s, y) : random();
    }
  return picture;
}

const ColourGrid& Picture() {
  static const ColourGrid picture = SpherePicture();
  return picture;
}

const SeparationGrid& OneCoreResult() {
  static const SeparationGrid result =
      DecodeSeparations(Picture(), SearchRangeOf(StereoGeometry()), {}, 1);
  return result;
}

void BM_Reveal(benchmark::State& state) {
  const auto threads = static_cast<unsigned>(state.range(0));
  const SeparationRange range = SearchRangeOf(StereoGeometry());
  for (auto _ : state) {
    const SeparationGrid result = DecodeSeparations(Picture(), range, {}, threads);
    benchmark::DoNotOptimize(result.values.data());
    state.PauseTiming();
    if (result.values != OneCoreResult().values)
      throw std::logic_error("the cores decoded other separations than one core");
    state.ResumeTiming();
  }
}

// 1: the anchor on one core; 0: every core.
BENCHMARK(BM_Reveal)
    ->Name("Reveal1920x1080/one_core")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Reveal)
    ->Name("Reveal1920x1080/all_cores")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace dotveil
