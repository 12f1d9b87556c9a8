#include "sirds/dot_patterns.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "device/midpoint_circle.h"
#include "sirds/mixed_bits.h"

namespace dotveil {

namespace {

// The program's patterns place 3000 circles or 2000 squares in a field of 100 x 478 pixels.
constexpr double kCirclesPerPixel = 3000.0 / (100.0 * 478.0);
constexpr double kSquaresPerPixel = 2000.0 / (100.0 * 478.0);
constexpr int kCircleRadius = 5;
constexpr int kSquareSpan = 8;  // the far corner is 8 pixels on: 9 x 9 pixels
// The spread of the colours grows by one colour number every 64 rows of the program's 480.
constexpr double kProgramRows = 480.0;
constexpr double kRowsPerColourStep = 64.0;
constexpr int kLargestColour = kPatternColours - 1;

constexpr double kTwoTo32 = 4294967296.0;

// How far the colours of row y spread, in colour numbers.
double SpreadRows(int y, int height_px) {
  return (y * kProgramRows / height_px) / kRowsPerColourStep;
}

// The colour of one pixel from 64 random bits: two uniform numbers in [0, 1) of 32 bits each.
std::uint8_t DotColour(std::uint64_t bits, double spread_rows) {
  const double first = static_cast<double>(bits & 0xFFFFFFFFULL) / kTwoTo32;
  const double second = static_cast<double>(bits >> 32) / kTwoTo32;
  // Rounded to the nearest whole number (both values are positive, so + 0.5 and truncation).
  const int base = static_cast<int>(5.0 * first + 1.5);
  const int colour = static_cast<int>(base + second * spread_rows + 0.5);
  return static_cast<std::uint8_t>(std::min(colour, kLargestColour));
}

class PatternCanvas {
 public:
  PatternCanvas(int width_px, int height_px, std::uint64_t seed)
      : width_px_(width_px),
        height_px_(height_px),
        pixels_(static_cast<std::size_t>(width_px) * static_cast<std::size_t>(height_px), 0),
        random_(seed) {}

  double Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }

  // A base colour of 1 to 6, spread towards the blues the further down the row lies.
  std::uint8_t ColourAt(int y) { return DotColour(random_(), SpreadRows(y, height_px_)); }

  void Plot(std::int64_t x, std::int64_t y, std::uint8_t colour) {
    if (x < 0 || y < 0 || x >= width_px_ || y >= height_px_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_px_) +
            static_cast<std::size_t>(x)] = colour;
  }

  // A random place in the picture and its colour.
  struct Element {
    int x;
    int y;
    std::uint8_t colour;
  };
  Element NextElement() {
    const int x = std::min(width_px_ - 1, static_cast<int>(Uniform() * width_px_));
    const int y = std::min(height_px_ - 1, static_cast<int>(Uniform() * height_px_));
    return {x, y, ColourAt(y)};
  }
  // Elements at this density, on average as many per pixel as the program's.
  int ElementsAt(double per_pixel) const {
    return static_cast<int>(std::lround(per_pixel * width_px_ * height_px_));
  }

  int width_px() const { return width_px_; }
  int height_px() const { return height_px_; }
  std::vector<std::uint8_t> Take() { return std::move(pixels_); }

 private:
  int width_px_;
  int height_px_;
  std::vector<std::uint8_t> pixels_;
  std::mt19937_64 random_;
};

}  // namespace

void DrawDotRow(std::uint64_t seed, int y, int height_px, std::span<std::uint8_t> row) {
  std::uint64_t state = RowState(seed, y);
  const double spread_rows = SpreadRows(y, height_px);
  for (std::uint8_t& pixel : row) pixel = DotColour(NextMixed(state), spread_rows);
}

void DrawDotPixels(std::uint64_t seed, int y, int height_px, std::span<const int> columns,
                   std::span<std::uint8_t> row) {
  const std::uint64_t state = RowState(seed, y);
  const double spread_rows = SpreadRows(y, height_px);
  for (const int x : columns)
    row[static_cast<std::size_t>(x)] =
        DotColour(MixedAt(state, static_cast<std::uint64_t>(x)), spread_rows);
}

std::vector<std::uint8_t> DrawDotPattern(PatternKind kind, int width_px, int height_px,
                                         std::uint64_t seed) {
  PatternCanvas canvas(width_px, height_px, seed);
  switch (kind) {
    case PatternKind::Dots: {
      std::vector<std::uint8_t> dots(static_cast<std::size_t>(width_px) *
                                     static_cast<std::size_t>(height_px));
      const auto width = static_cast<std::size_t>(width_px);
      for (int y = 0; y < height_px; ++y)
        DrawDotRow(seed, y, height_px,
                   std::span(dots).subspan(static_cast<std::size_t>(y) * width, width));
      return dots;
    }
    case PatternKind::Circles:
      for (int i = canvas.ElementsAt(kCirclesPerPixel); i > 0; --i) {
        const auto circle = canvas.NextElement();
        ForEachMidpointCirclePoint(kCircleRadius, [&](std::int64_t dx, std::int64_t dy) {
          canvas.Plot(circle.x + dx, circle.y + dy, circle.colour);
        });
      }
      break;
    case PatternKind::Squares:
      for (int i = canvas.ElementsAt(kSquaresPerPixel); i > 0; --i) {
        const auto square = canvas.NextElement();
        for (int dy = 0; dy <= kSquareSpan; ++dy)
          for (int dx = 0; dx <= kSquareSpan; ++dx)
            canvas.Plot(square.x + dx, square.y + dy, square.colour);
      }
      break;
  }
  return canvas.Take();
}

}  // namespace dotveil
