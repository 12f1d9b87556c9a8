// The three background patterns. Each draws one 80 x 480 strip from the clock-seeded random
// source, captures it and repeats it across the screen with XOR copies on cleared columns.
#include "pattern/pattern_generators.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "device/midpoint_circle.h"
#include "palette/palette_schemes.h"
#include "pattern/pattern_element.h"

namespace dotveil {

namespace {

constexpr int kScreenWidthPx = 640;
constexpr int kScreenHeightPx = 480;

constexpr int kCircleCount = 3000;
constexpr int kCircleRadius = 5;
constexpr int kSquareCount = 2000;
constexpr int kSquareSpan = 8;  // the far corner is 8 pixels on: 9 x 9 pixels
// Circles and squares are placed in a field wider than the strip, which is then taken from
// columns 10 to 89 so that elements cut by its edges continue on the other side.
constexpr std::uint32_t kElementColumns = 100;
constexpr std::uint32_t kElementRows = 478;
constexpr int kElementStripLeft = 10;

// The pixel steps an element counts for, so that the host and F10 get their turn as often as
// when its pixels are plotted one by one: the points of a ring, the pixels of a square.
constexpr int kCircleSteps = [] {
  int points = 0;
  ForEachMidpointCirclePoint(kCircleRadius, [&points](std::int64_t, std::int64_t) { ++points; });
  return points;
}();
constexpr int kSquareSteps = (kSquareSpan + 1) * (kSquareSpan + 1);

// Draws count elements from the random source, each from four numbers in the order x, y, base
// colour, spread: draw(screen, x, y, colour).
template <class Draw>
void DrawElements(Device& device, int count, int steps_per_element, Draw draw) {
  constexpr std::size_t kNumbersPerElement = 4;
  std::vector<std::uint32_t> states(kNumbersPerElement * static_cast<std::size_t>(count));
  device.random().FillStates(states);
  for (std::size_t first = 0; first < states.size(); first += kNumbersPerElement) {
    const int x = PatternPlace(kElementColumns, states[first]);
    const int y = PatternPlace(kElementRows, states[first + 1]);
    const auto row = static_cast<std::uint32_t>(y);
    draw(device.screen(), x, y,
         static_cast<int>(PatternColour(states[first + 2], states[first + 3], row)));
    device.CountPixelSteps(steps_per_element);
  }
}

void SeedFromClock(Device& device) { device.SeedRandom(device.SecondsSinceMidnight()); }

// The pixels of the 640 x 480 screen the patterns are drawn on; error 5 on any other screen, as
// a block of the strip's size would not fit there.
std::span<std::uint8_t> PatternPixels(Device& device) {
  if (device.screen().mode() != ScreenMode::Graphics640x480)
    throw DeviceError(error_number::kIllegalCall);
  return device.screen().GraphicsPixels();
}

// The strip of the screen from column left on, 80 pixels a row, row by row.
using Strip = std::vector<std::uint8_t>;

Strip CaptureStrip(Device& device, int left) {
  device.Checkpoint();
  const std::span<const std::uint8_t> pixels = PatternPixels(device);
  Strip strip(static_cast<std::size_t>(kPatternStripWidthPx) * kScreenHeightPx);
  for (std::size_t y = 0; y < kScreenHeightPx; ++y)
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * kScreenWidthPx +
                                                             static_cast<std::size_t>(left)),
                kPatternStripWidthPx,
                strip.begin() + static_cast<std::ptrdiff_t>(y * kPatternStripWidthPx));
  return strip;
}

// XORs the strip onto the screen at every multiple of 80 from first_column on, one copy a step.
void RepeatStrip(Device& device, const Strip& strip, int first_column) {
  for (int column = first_column; column < kScreenWidthPx; column += kPatternStripWidthPx) {
    device.Checkpoint();
    std::uint8_t* pixels = PatternPixels(device).data();
    const std::uint8_t* from = strip.data();
    for (std::size_t y = 0; y < kScreenHeightPx; ++y, from += kPatternStripWidthPx) {
      std::uint8_t* to = pixels + y * kScreenWidthPx + static_cast<std::size_t>(column);
      for (std::size_t x = 0; x < kPatternStripWidthPx; ++x) to[x] ^= from[x];
    }
    device.screen().MarkChanged();
  }
}

// Captures the strip of the element field onto a cleared screen, repeated from column 0.
void RepeatElementStrip(Device& device) {
  const Strip strip = CaptureStrip(device, kElementStripLeft);
  device.ClearScreen();
  RepeatStrip(device, strip, 0);
}

}  // namespace

void BuildPattern(Device& device, PaletteTable& table, int pattern_kind) {
  device.SetScreenMode(ScreenMode::Graphics640x480);
  switch (pattern_kind) {
    case 1:
      GenerateDotPattern(device, table);
      break;
    case 2:
      GenerateCirclePattern(device, table);
      break;
    case 3:
      GenerateSquarePattern(device, table);
      break;
    default:
      break;
  }
}

void GenerateDotPattern(Device& device, PaletteTable& table) {
  device.ClearScreen();
  SeedFromClock(device);
  ApplyStandardPalette(device, table);
  // A row's random states first, two per pixel in the order the pixels are plotted; then its
  // colours, each from its own two states, written straight onto the screen and counted as the
  // pixel plots they are.
  std::array<std::uint32_t, 2 * kPatternStripWidthPx> states{};
  for (int y = 0; y < kScreenHeightPx; ++y) {
    device.random().FillStates(states);
    const auto row = static_cast<std::uint32_t>(y);
    std::uint8_t* pixels = PatternPixels(device).subspan(row * kScreenWidthPx).data();
    for (std::size_t x = 0; x < kPatternStripWidthPx; ++x)
      pixels[x] = static_cast<std::uint8_t>(PatternColour(states[2 * x], states[2 * x + 1], row));
    device.CountPixelSteps(kPatternStripWidthPx);
  }
  // The columns right of the strip are still clear, so each XOR copy equals the strip.
  RepeatStrip(device, CaptureStrip(device, 0), kPatternStripWidthPx);
}

void GenerateCirclePattern(Device& device, PaletteTable& table) {
  ApplyStandardPalette(device, table);
  device.ClearScreen();
  SeedFromClock(device);
  DrawElements(device, kCircleCount, kCircleSteps, [](Screen& screen, int x, int y, int colour) {
    screen.DrawCircle(x, y, kCircleRadius, colour);
  });
  RepeatElementStrip(device);
}

void GenerateSquarePattern(Device& device, PaletteTable& table) {
  ApplyStandardPalette(device, table);
  SeedFromClock(device);
  device.ClearScreen();
  DrawElements(device, kSquareCount, kSquareSteps, [](Screen& screen, int x, int y, int colour) {
    screen.DrawLine(x, y, x + kSquareSpan, y + kSquareSpan, colour, LineShape::FilledBox);
  });
  RepeatElementStrip(device);
}

}  // namespace dotveil
