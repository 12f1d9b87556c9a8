// A picture of the active screen as a plain value: indexed pixels and the palette of the moment.
// The window, the PNG writer and the tests all consume this one form.
#pragma once

#include <cstdint>
#include <span>

#include "device/screen_types.h"

namespace dotveil {

struct Frame {
  int width_px = 0;
  int height_px = 0;
  std::span<const std::uint8_t> pixels;  // width_px x height_px colour numbers, row by row
  std::span<const Rgb6> palette;         // 16 or 256 entries
};

// A 6-bit palette level widened to 8 bits: round(level x 255 / 63).
constexpr std::uint8_t WidenLevel(int level) {
  return static_cast<std::uint8_t>((level * 255 + 31) / 63);
}

}  // namespace dotveil
