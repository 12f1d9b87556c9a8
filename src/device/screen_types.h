// The vocabulary of the screen services: modes, text endings, line shapes, block actions, colours.
#pragma once

#include <cstdint>

namespace dotveil {

enum class ScreenMode { Text80x25, Graphics640x480, Graphics320x200 };

enum class TextEnding { LineEnd, NoBreak, NextZone };

enum class LineShape { Line = 0, Box = 1, FilledBox = 2 };

enum class BlockAction { BlockReplace = 3, BlockXor = 4 };

// One palette entry as the display holds it: 6-bit levels 0..63.
struct Rgb6 {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

inline constexpr int kMaxPaletteLevel = 63;

// 65536 x blue + 256 x green + red, as SetPaletteAttribute takes it.
constexpr std::int32_t PackColour(int red, int green, int blue) {
  return blue * 65536 + green * 256 + red;
}

}  // namespace dotveil
