// The default palettes. The 256-colour one is built as the VGA display builds it: the 16 colours,
// a 16-step grey ramp, then nine blocks of 24 hues (three intensities, each at three
// saturations) and 8 black entries.
#include "device/default_palettes.h"

#include <cstddef>

namespace dotveil {

namespace {

constexpr std::array<Rgb6, 16> kVgaColours = {{
    {0, 0, 0},     // black
    {0, 0, 42},    // blue
    {0, 42, 0},    // green
    {0, 42, 42},   // cyan
    {42, 0, 0},    // red
    {42, 0, 42},   // magenta
    {42, 21, 0},   // brown
    {42, 42, 42},  // light grey
    {21, 21, 21},  // dark grey
    {21, 21, 63},  // light blue
    {21, 63, 21},  // light green
    {21, 63, 63},  // light cyan
    {63, 21, 21},  // light red
    {63, 21, 63},  // light magenta
    {63, 63, 21},  // yellow
    {63, 63, 63},  // white
}};

constexpr std::array<std::uint8_t, 16> kGreyRamp = {0,  5,  8,  11, 14, 17, 20, 24,
                                                    28, 32, 36, 40, 45, 50, 56, 63};

// Per block, the five levels a channel steps through between its low and its high value, for
// high, medium and low intensity, each at full, half and low saturation.
constexpr std::array<std::array<std::uint8_t, 5>, 9> kHueLadders = {{
    {0, 16, 31, 47, 63},
    {31, 39, 47, 55, 63},
    {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},
    {14, 17, 21, 24, 28},
    {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},
    {8, 10, 12, 14, 16},
    {11, 12, 13, 15, 16},
}};

constexpr int kHueSteps = 24;

// The rung of a channel whose hue is strongest at step peak: high within 4 steps of it, low from
// 8 steps away, and a ramp between.
constexpr std::size_t Rung(int step, int peak) {
  int distance = (step - peak + kHueSteps) % kHueSteps;
  if (distance > kHueSteps / 2) distance = kHueSteps - distance;
  if (distance <= 4) return 4;
  if (distance >= 8) return 0;
  return static_cast<std::size_t>(8 - distance);
}

constexpr std::array<Rgb6, 256> BuildPalette256() {
  std::array<Rgb6, 256> palette{};
  for (std::size_t i = 0; i < kVgaColours.size(); ++i) palette[i] = kVgaColours[i];
  for (std::size_t i = 0; i < kGreyRamp.size(); ++i)
    palette[16 + i] = {kGreyRamp[i], kGreyRamp[i], kGreyRamp[i]};
  std::size_t entry = 32;
  for (const auto& ladder : kHueLadders) {
    // The hues start at blue and turn through magenta, red, yellow, green and cyan.
    for (int step = 0; step < kHueSteps; ++step)
      palette[entry++] = {ladder[Rung(step, 8)], ladder[Rung(step, 16)], ladder[Rung(step, 0)]};
  }
  return palette;  // entries 248 to 255 stay black
}

}  // namespace

const std::array<Rgb6, 16> kDefaultPalette16 = kVgaColours;
const std::array<Rgb6, 256> kDefaultPalette256 = BuildPalette256();

}  // namespace dotveil
