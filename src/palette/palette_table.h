// The viewer's palette: 16 entries of red, green and blue levels, laid out as three columns of
// 16 signed 16-bit values (all reds, then greens, then blues), exactly as palette files hold it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace dotveil {

inline constexpr int kPaletteTableEntries = 16;

struct PaletteTable {
  std::array<std::int16_t, 3 * kPaletteTableEntries> levels{};  // all 0 at start

  std::int16_t& red(int entry) { return levels[entry]; }
  std::int16_t& green(int entry) { return levels[kPaletteTableEntries + entry]; }
  std::int16_t& blue(int entry) { return levels[2 * kPaletteTableEntries + entry]; }
  std::int16_t red(int entry) const { return levels[entry]; }
  std::int16_t green(int entry) const { return levels[kPaletteTableEntries + entry]; }
  std::int16_t blue(int entry) const { return levels[2 * kPaletteTableEntries + entry]; }

  std::span<std::int16_t> words() { return levels; }
  std::span<const std::int16_t> words() const { return levels; }
};
static_assert(sizeof(PaletteTable) == 96, "a palette file holds the table's 96 bytes");

}  // namespace dotveil
