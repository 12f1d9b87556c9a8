// The three background patterns. Each draws one 80 x 480 strip from the clock-seeded random
// source, captures it and repeats it across the screen with XOR block copies on cleared columns.
#include "pattern/pattern_generators.h"

#include <array>
#include <cmath>
#include <vector>

#include "device/rounding.h"
#include "palette/palette_schemes.h"

namespace dotveil {

namespace {

constexpr int kScreenWidthPx = 640;
constexpr int kScreenHeightPx = 480;
// An 80 x 480 block image takes 9602 words.
constexpr std::size_t kStripBufferWords = 9603;

constexpr int kCircleCount = 3000;
constexpr double kCircleRadius = 5.0;
constexpr int kSquareCount = 2000;
constexpr int kSquareSpan = 8;  // the far corner is 8 pixels on: 9 x 9 pixels
// Circles and squares are placed in a field wider than the strip, which is then taken from
// columns 10 to 89 so that elements cut by its edges continue on the other side.
constexpr double kElementColumns = 100.0;
constexpr double kElementRows = 478.0;
constexpr int kElementStripLeft = 10;

double NextRandom(RandomGenerator& random) { return static_cast<double>(random.RandomNumber()); }
double NextRandom(Device& device) { return NextRandom(device.random()); }

// A base colour of 1 to 6, spread towards the blues the further down the element lies.
int ElementColour(RandomGenerator& random, int row) {
  const double base = RoundHalfEven(5.0 * NextRandom(random) + 1.0);
  return RoundHalfEvenToInt(NextRandom(random) * row / 64.0 + base);
}
int ElementColour(Device& device, int row) { return ElementColour(device.random(), row); }

struct Element {
  int x = 0;
  int y = 0;
  int colour = 0;
};

// Position first, then colour: four random numbers in the order x, y, base, spread.
Element NextElement(Device& device) {
  Element element;
  element.x = static_cast<int>(std::floor(kElementColumns * NextRandom(device) + 1.0));
  element.y = static_cast<int>(std::floor(kElementRows * NextRandom(device) + 1.0));
  element.colour = ElementColour(device, element.y);
  return element;
}

void SeedFromClock(Device& device) { device.SeedRandom(device.SecondsSinceMidnight()); }

// XORs the strip onto the screen at every multiple of 80 from first_column on.
void RepeatStrip(Device& device, const std::vector<std::int16_t>& strip, int first_column) {
  for (int column = first_column; column < kScreenWidthPx; column += kPatternStripWidthPx)
    device.DrawBlock(column, 0, strip, 0, BlockAction::BlockXor);
}

// Captures the strip of the element field onto a cleared screen, repeated from column 0.
void RepeatElementStrip(Device& device) {
  std::vector<std::int16_t> strip(kStripBufferWords);
  device.CaptureBlock(kElementStripLeft, 0, kElementStripLeft + kPatternStripWidthPx - 1,
                      kScreenHeightPx - 1, strip, 0);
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
  std::vector<std::int16_t> strip(kStripBufferWords);
  device.ClearScreen();
  SeedFromClock(device);
  ApplyStandardPalette(device, table);
  for (int y = 0; y < kScreenHeightPx; ++y) {
    // A row's colours drawn from a copy of the random source held in registers, in the order
    // the pixels are plotted; the source goes on from where the row left it.
    RandomGenerator random = device.random();
    std::array<int, kPatternStripWidthPx> colours{};
    for (int& colour : colours) colour = ElementColour(random, y);
    device.random() = random;
    for (int x = 0; x < kPatternStripWidthPx; ++x) device.PlotPixel(x, y, colours[x]);
  }
  device.CaptureBlock(0, 0, kPatternStripWidthPx - 1, kScreenHeightPx - 1, strip, 0);
  // The columns right of the strip are still clear, so each XOR copy equals the strip.
  RepeatStrip(device, strip, kPatternStripWidthPx);
}

void GenerateCirclePattern(Device& device, PaletteTable& table) {
  ApplyStandardPalette(device, table);
  device.ClearScreen();
  SeedFromClock(device);
  for (int i = 0; i < kCircleCount; ++i) {
    const Element circle = NextElement(device);
    device.DrawCircle(circle.x, circle.y, kCircleRadius, circle.colour);
  }
  RepeatElementStrip(device);
}

void GenerateSquarePattern(Device& device, PaletteTable& table) {
  ApplyStandardPalette(device, table);
  SeedFromClock(device);
  device.ClearScreen();
  for (int i = 0; i < kSquareCount; ++i) {
    const Element square = NextElement(device);
    device.DrawLine(square.x, square.y, square.x + kSquareSpan, square.y + kSquareSpan,
                    square.colour, LineShape::FilledBox);
  }
  RepeatElementStrip(device);
}

}  // namespace dotveil
