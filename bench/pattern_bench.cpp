// The three background patterns on a headless device, each timed against its anchor: the same
// generator written as a plain loop over a 640 x 480 byte array (the same random sequence,
// rounding, elements, strip and copies), checked to give the same screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "anchored.h"
#include "device/random_generator.h"
#include "palette/palette_table.h"
#include "pattern/pattern_generators.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace dotveil {
namespace {

// Draws each pattern twice from one seed, once through BuildPattern on the device and once by a
// plain loop into AnchorPattern's byte array, compares the two screens, then times both. Each
// anchor function plots at the left of the field and ends with Repeat, which spreads an 80-column
// strip across the screen. The random sequence carries over from pixel to pixel, so the number and
// order of draws must match the generator's.
constexpr int kWidth = 640, kHeight = 480, kStrip = 80;
constexpr int kClock = 10 * 60 * 60 * 100;  // 10:00:00.00, the seed of every run

using Pixels = std::vector<std::uint8_t>;

struct AnchorPattern {
  RandomGenerator random;
  Pixels pixels = Pixels(kWidth * kHeight);

  double Next() { return static_cast<double>(random.RandomNumber()); }
  // Takes two draws, first the base and then the part that grows with the row. With both draws 0.5
  // at y = 479, the base is nearbyint(3.5) = 4, ties going to even, and the colour is
  // nearbyint(3.74 + 4) = 8.
  std::uint8_t Colour(int y) {
    const double base = std::nearbyint(5.0 * Next() + 1.0);
    return static_cast<std::uint8_t>(std::nearbyint(Next() * y / 64.0 + base));
  }
  void Plot(long x, long y, std::uint8_t colour) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) pixels[static_cast<std::size_t>(y * kWidth + x)] = colour;
  }
  // Columns first_column..first_column + 79 of the field repeated across the cleared screen
  // from column first_copy on.
  void Repeat(int first_column, int first_copy) {
    // The strip is lifted out before the field is cleared or overwritten. Each copy is a full 80
    // bytes, so first_copy must leave a multiple of 80 columns: 0 gives 8 copies, 80 gives 7.
    std::vector<std::uint8_t> strip(kStrip * kHeight);
    for (int y = 0; y < kHeight; ++y)
      std::memcpy(&strip[static_cast<std::size_t>(y * kStrip)], &pixels[static_cast<std::size_t>(y * kWidth + first_column)], kStrip);
    if (first_copy == 0) std::fill(pixels.begin(), pixels.end(), 0);
    for (int y = 0; y < kHeight; ++y)
      for (int copy = first_copy; copy < kWidth; copy += kStrip)
        std::memcpy(&pixels[static_cast<std::size_t>(y * kWidth + copy)], &strip[static_cast<std::size_t>(y * kStrip)], kStrip);
  }
};

void AnchorDots(AnchorPattern& p) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kStrip; ++x) p.pixels[static_cast<std::size_t>(y * kWidth + x)] = p.Colour(y);
  p.Repeat(0, kStrip);
}

struct Element {
  int x, y;
  std::uint8_t colour;
};

// Four draws in a fixed order: x, y, then the two of Colour. Draws of 0.5 give x = 51 and y = 240.
Element NextElement(AnchorPattern& p) {
  const int x = static_cast<int>(std::floor(100.0 * p.Next() + 1.0));
  const int y = static_cast<int>(std::floor(478.0 * p.Next() + 1.0));
  return {x, y, p.Colour(y)};
}

void AnchorCircles(AnchorPattern& p) {
  for (int i = 0; i < 3000; ++i) {
    const Element e = NextElement(p);
    // An integer midpoint circle of radius 5: (px, py) goes through (5,0), (5,1), (5,2), (4,3)
    // while the decision runs -4, -1, 4, 3, until py passes px. Swapping the pair and flipping
    // signs gives the other octants; Plot drops points off the screen.
    long px = 5, py = 0, decision = 1 - 5;
    while (py <= px) {
      for (const auto& [ox, oy] : {std::pair{px, py}, std::pair{py, px}}) {
        p.Plot(e.x + ox, e.y + oy, e.colour);
        p.Plot(e.x - ox, e.y + oy, e.colour);
        p.Plot(e.x + ox, e.y - oy, e.colour);
        p.Plot(e.x - ox, e.y - oy, e.colour);
      }
      ++py;
      if (decision < 0) {
        decision += 2 * py + 1;
      } else {
        --px;
        decision += 2 * (py - px) + 1;
      }
    }
  }
  p.Repeat(10, 0);
}

void AnchorSquares(AnchorPattern& p) {
  for (int i = 0; i < 2000; ++i) {
    const Element e = NextElement(p);
    // The 9 by 9 square is cut at the last row: from y = 478 only rows 478 and 479 are filled.
    for (int y = e.y; y <= std::min(e.y + 8, kHeight - 1); ++y)
      std::memset(&p.pixels[static_cast<std::size_t>(y * kWidth + e.x)], e.colour, 9);
  }
  p.Repeat(10, 0);
}

void BM_BuildPattern(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  testing::TestHost host;
  testing::TempFolder folder;
  Device device(host, folder.path());
  PaletteTable table;
  host.SetClock(kClock);
  const double seed = device.SecondsSinceMidnight();
  AnchorPattern anchor_pattern;
  const auto prepare = [&] {
    anchor_pattern.random = RandomGenerator();
    anchor_pattern.random.SeedRandom(seed);
    std::fill(anchor_pattern.pixels.begin(), anchor_pattern.pixels.end(), 0);
  };
  const auto work = [&] {
    BuildPattern(device, table, kind);
    benchmark::DoNotOptimize(device.screen().ReadPixel(639, 479));
  };
  // Indexed by kind - 1, so kind must be 1, 2 or 3.
  void (*const anchors[])(AnchorPattern&) = {AnchorDots, AnchorCircles, AnchorSquares};
  const auto anchor = [&] {
    anchors[kind - 1](anchor_pattern);
    benchmark::DoNotOptimize(anchor_pattern.pixels.data());
  };
  prepare();
  work();
  anchor();
  const Frame frame = device.screen().CurrentFrame();
  if (!std::equal(frame.pixels.begin(), frame.pixels.end(), anchor_pattern.pixels.begin()))
    state.SkipWithError("the anchor draws another pattern");
  bench::TimeAgainstAnchor(state, prepare, work, anchor);
}
BENCHMARK(BM_BuildPattern)
    ->ArgName("kind")
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotveil
