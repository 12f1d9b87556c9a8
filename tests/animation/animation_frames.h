// Small frames for the animation tests, made here: seeded dots of a few colours (each primary
// distinct, so that a swapped channel shows) with a square that moves one pixel a frame.
#pragma once

#include <cstdint>
#include <vector>

#include "animation/rgb_frame.h"

namespace dotveil::testing {

// Colour number n of a small palette; distinct n give distinct colours for n below 4096.
inline Rgb8 PaletteColour(int n) {
  return Rgb8{static_cast<std::uint8_t>(n * 37 % 256), static_cast<std::uint8_t>(n * 91 % 251),
              static_cast<std::uint8_t>((n / 16) * 16 + n % 7)};
}

// Frame number frame of a moving-square animation: dots of `colours` colours, the same in
// every frame, and a square of side width / 4 whose left edge moves right one column a frame,
// starting again at the left once it reaches the right edge, so that no frame is the one before.
inline RgbFrame MovingSquareFrame(int width, int height, int frame, int colours) {
  RgbFrame picture(width, height);
  std::uint32_t state = 12345;
  for (Rgb8& pixel : picture.values) {
    state = state * 1664525u + 1013904223u;
    pixel = PaletteColour(static_cast<int>((state >> 8) % static_cast<std::uint32_t>(colours)));
  }
  const int side = width / 4;
  const int left = frame % (width - side + 1);
  for (int y = height / 4; y < height / 4 + side && y < height; ++y)
    for (int x = left; x < left + side; ++x) picture.at(x, y) = Rgb8{250, 10, 120};
  return picture;
}

inline std::vector<RgbFrame> MovingSquare(int width, int height, int count, int colours) {
  std::vector<RgbFrame> frames;
  for (int k = 0; k < count; ++k) frames.push_back(MovingSquareFrame(width, height, k, colours));
  return frames;
}

}  // namespace dotveil::testing
