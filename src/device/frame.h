// A picture of the active screen as a plain value: indexed pixels and the palette of the moment.
// The window, the PNG writer and the tests all consume this one form; FrameCopy keeps one.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "device/screen_types.h"

namespace dotveil {

struct Frame {
  int width_px = 0;
  int height_px = 0;
  std::span<const std::uint8_t> pixels;  // width_px x height_px colour numbers, row by row
  std::span<const Rgb6> palette;         // 16 or 256 entries
};

// A frame's pixels and palette held as values, for a picture that must outlive the screen it
// was taken from (the window's last shown picture, a batch rendering's result).
struct FrameCopy {
  int width_px = 0;
  int height_px = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<Rgb6> palette;

  // Takes the frame's picture, reusing the storage already held.
  void Keep(const Frame& frame) {
    width_px = frame.width_px;
    height_px = frame.height_px;
    pixels.assign(frame.pixels.begin(), frame.pixels.end());
    palette.assign(frame.palette.begin(), frame.palette.end());
  }
  bool empty() const { return pixels.empty(); }
  Frame view() const { return Frame{width_px, height_px, pixels, palette}; }
};

inline FrameCopy CopyOf(const Frame& frame) {
  FrameCopy copy;
  copy.Keep(frame);
  return copy;
}

// A 6-bit palette level widened to 8 bits: round(level x 255 / 63).
constexpr std::uint8_t WidenLevel(int level) {
  return static_cast<std::uint8_t>((level * 255 + 31) / 63);
}

}  // namespace dotveil
