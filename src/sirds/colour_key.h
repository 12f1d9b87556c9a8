// A stereogram's colours compared as the decoder compares them: each colour one number.
#pragma once

#include <cstdint>

namespace dotveil {

// Room for a level of up to 16 bits per channel.
inline constexpr int kColourKeyLevelBits = 16;

// One colour of levels of up to 16 bits each: equal exactly when the three levels are.
constexpr std::uint64_t ColourKey(int red, int green, int blue) {
  return static_cast<std::uint64_t>(red) << (2 * kColourKeyLevelBits) |
         static_cast<std::uint64_t>(green) << kColourKeyLevelBits |
         static_cast<std::uint64_t>(blue);
}

}  // namespace dotveil
