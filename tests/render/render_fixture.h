// What the renderer tests share: a device on the 640 x 480 screen covered with a known pattern
// that repeats every 80 columns, and a way to list the pixels that differ from it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "depth/data_set_files.h"
#include "device/device.h"
#include "pattern/pattern_generators.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace dotveil::testing {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

using Point = std::pair<int, int>;  // (x, y)
using PixelChanges = std::map<Point, int>;

// A strip in which neighbouring pixels, and pixels a few columns or one row apart, differ:
// colour ((x mod 80) x 7 + y x 3) mod 13 + 1.
inline int KnownPattern(int x, int y) { return ((x % kPatternStripWidthPx) * 7 + y * 3) % 13 + 1; }

class RenderFixture {
 public:
  RenderFixture() : device_(host_, folder_.path()) {
    device_.SetScreenMode(ScreenMode::Graphics640x480);
  }

  Device& device() { return device_; }
  TestHost& host() { return host_; }
  const TempFolder& folder() const { return folder_; }

  void FillScreen(const std::function<int(int, int)>& colour_of) {
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) device_.screen().PlotPixel(x, y, colour_of(x, y));
  }
  void FillKnownPattern() { FillScreen(KnownPattern); }

  // A random strip of colours 1 to 13, repeated every 80 columns, as the dot pattern looks.
  void FillRandomPattern(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> colour(1, 13);
    std::vector<int> strip(static_cast<std::size_t>(kPatternStripWidthPx) * kScreenHeight);
    for (int& c : strip) c = colour(random);
    FillScreen([&](int x, int y) {
      return strip[static_cast<std::size_t>(y) * kPatternStripWidthPx +
                   static_cast<std::size_t>(x % kPatternStripWidthPx)];
    });
  }

  const Screen& screen() const { return device_.screen(); }
  int Pixel(int x, int y) const { return device_.screen().ReadPixel(x, y); }

  // Every pixel whose colour differs from KnownPattern, with its colour.
  PixelChanges ChangesFromKnownPattern() const {
    PixelChanges changes;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (Pixel(x, y) != KnownPattern(x, y)) changes[{x, y}] = Pixel(x, y);
    return changes;
  }

 private:
  TestHost host_;
  TempFolder folder_;
  Device device_;
};

}  // namespace dotveil::testing
