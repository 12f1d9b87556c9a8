// Both textures come from value noise on a lattice that wraps round the tile: random values at
// the lattice points, blended smoothly between them, in octaves of doubling lattice density.
#include "lookmeasure/smooth_textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace dotveil::look {

namespace {

struct Colour {
  double red = 0.0;
  double green = 0.0;
  double blue = 0.0;
};

// A well-mixed 64-bit hash (the finaliser of splitmix64): each lattice point's value depends on
// all the bits of the seed, the octave and the point.
std::uint64_t Mix(std::uint64_t value) {
  value += 0x9e3779b97f4a7c15ULL;
  value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
  value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
  return value ^ (value >> 31);
}

class WrappingNoise {
 public:
  WrappingNoise(std::uint64_t seed, int width_px, int height_px)
      : seed_(seed), width_px_(width_px), height_px_(height_px) {}

  // Noise in [0, 1) at pixel (x, y), its lattice `cells` points across each side of the tile.
  double At(int x, int y, int cells, int octave) const {
    const double u = (x + 0.5) * cells / width_px_;
    const double v = (y + 0.5) * cells / height_px_;
    const int i = static_cast<int>(std::floor(u));
    const int j = static_cast<int>(std::floor(v));
    const double fu = Smooth(u - i);
    const double fv = Smooth(v - j);
    const auto point = [&](int pi, int pj) { return Lattice(pi % cells, pj % cells, octave); };
    const double top = point(i, j) + (point(i + 1, j) - point(i, j)) * fu;
    const double bottom = point(i, j + 1) + (point(i + 1, j + 1) - point(i, j + 1)) * fu;
    return top + (bottom - top) * fv;
  }

  // Octaves of noise, each of twice the lattice density and half the weight of the one before,
  // scaled back into [0, 1).
  double Fractal(int x, int y, int cells, int octaves) const {
    double sum = 0.0;
    double weight = 1.0;
    double weights = 0.0;
    for (int octave = 0; octave < octaves; ++octave) {
      sum += weight * At(x, y, cells << octave, octave);
      weights += weight;
      weight /= 2.0;
    }
    return sum / weights;
  }

 private:
  static double Smooth(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

  double Lattice(int i, int j, int octave) const {
    constexpr double kUnit = 0x1p-53;
    const std::uint64_t key =
        Mix(Mix(Mix(seed_) ^ static_cast<std::uint64_t>(octave)) ^
            (static_cast<std::uint64_t>(i) << 32 | static_cast<std::uint32_t>(j)));
    return static_cast<double>(key >> 11) * kUnit;
  }

  std::uint64_t seed_;
  int width_px_;
  int height_px_;
};

// The colour at t in [0, 1] along stops spread evenly over [0, 1].
template <std::size_t N>
Colour Gradient(const std::array<Colour, N>& stops, double t) {
  const double at = std::clamp(t, 0.0, 1.0) * (N - 1);
  const std::size_t below = std::min(static_cast<std::size_t>(at), N - 2);
  const double f = at - static_cast<double>(below);
  const Colour& a = stops[below];
  const Colour& b = stops[below + 1];
  return {a.red + (b.red - a.red) * f, a.green + (b.green - a.green) * f,
          a.blue + (b.blue - a.blue) * f};
}

// Marble: bands running across the tile (whole periods, so the tile wraps), bent by fractal
// noise, from cream to a grey-blue vein.
constexpr int kMarbleBands = 3;
constexpr int kMarbleCells = 4;
constexpr int kMarbleOctaves = 4;
constexpr double kMarbleTurbulence = 5.0;
constexpr std::array<Colour, 4> kMarbleStops{
    {{238, 232, 220}, {214, 205, 190}, {150, 152, 162}, {84, 92, 112}}};

Colour MarbleAt(const WrappingNoise& noise, int x, int y, int width_px, int height_px) {
  const double across = static_cast<double>(x) / width_px + static_cast<double>(y) / height_px;
  const double phase = 2.0 * std::numbers::pi * kMarbleBands * across +
                       kMarbleTurbulence * noise.Fractal(x, y, kMarbleCells, kMarbleOctaves);
  // Narrow dark veins in wide light stone.
  const double vein = std::pow(0.5 + 0.5 * std::sin(phase), 3.0);
  return Gradient(kMarbleStops, vein);
}

// Blobs: two octaves of a coarse lattice through a ring of colours.
constexpr int kBlobCells = 4;
constexpr int kBlobOctaves = 2;
constexpr std::array<Colour, 5> kBlobStops{
    {{38, 110, 120}, {120, 150, 60}, {230, 170, 60}, {190, 70, 90}, {80, 60, 140}}};

Colour BlobsAt(const WrappingNoise& noise, int x, int y) {
  // The noise gathers near its middle; stretched so that every colour shows.
  constexpr double kStretch = 2.2;
  const double t = 0.5 + (noise.Fractal(x, y, kBlobCells, kBlobOctaves) - 0.5) * kStretch;
  return Gradient(kBlobStops, t);
}

std::uint8_t Level(double value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

}  // namespace

bool SmoothTextureNamed(std::string_view name, SmoothTexture& texture) {
  if (name == "marble") {
    texture = SmoothTexture::Marble;
  } else if (name == "blobs") {
    texture = SmoothTexture::Blobs;
  } else {
    return false;
  }
  return true;
}

std::vector<std::uint8_t> DrawSmoothTexture(SmoothTexture texture, int width_px, int height_px,
                                            std::uint64_t seed) {
  if (width_px < 1 || height_px < 1) throw std::invalid_argument("the texture has no pixels");
  const WrappingNoise noise(seed, width_px, height_px);
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(width_px) * static_cast<std::size_t>(height_px) * 3);
  for (int y = 0; y < height_px; ++y) {
    for (int x = 0; x < width_px; ++x) {
      const Colour colour = texture == SmoothTexture::Marble
                                ? MarbleAt(noise, x, y, width_px, height_px)
                                : BlobsAt(noise, x, y);
      rgb.push_back(Level(colour.red));
      rgb.push_back(Level(colour.green));
      rgb.push_back(Level(colour.blue));
    }
  }
  return rgb;
}

}  // namespace dotveil::look
