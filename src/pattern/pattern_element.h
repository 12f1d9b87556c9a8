// The colour and place of a pattern element (a dot, circle or square) from the random states
// drawn for it, in whole numbers. A number is its state / 2^24, so every product below is exact
// and the results equal those of the real-valued rules, rounding included, for every state.
#pragma once

#include <cstdint>

#include "device/random_generator.h"
#include "device/rounding.h"

namespace dotveil {

inline constexpr int kNumberBits = RandomGenerator::kStateBits;

// A base colour of 1 to 6, spread towards the blues the further down the element lies:
// RoundHalfEven(r2 x row / 64 + RoundHalfEven(5 r1 + 1)). With r = state / 2^24, 5 r1 + 1 is
// 1 + (5 state1) / 2^24 and r2 x row / 64 is (state2 x row) / 2^30 (up to 33 bits), and from
// there on it is fixed-point rounding.
constexpr std::uint32_t PatternColour(std::uint32_t base_state, std::uint32_t spread_state,
                                      std::uint32_t row) {
  constexpr std::uint32_t kBaseScale = 5, kBaseOffset = 1;
  constexpr int kSpreadBits = kNumberBits + 6;  // the division by 64
  constexpr std::uint32_t kNumberMask = (std::uint32_t{1} << kNumberBits) - 1;
  constexpr std::uint32_t kSpreadMask = (std::uint32_t{1} << kSpreadBits) - 1;
  const std::uint32_t scaled = kBaseScale * base_state;
  const std::uint32_t base =
      RoundHalfEvenFixed<kNumberBits>(kBaseOffset + (scaled >> kNumberBits), scaled & kNumberMask);
  const std::uint64_t spread = std::uint64_t{spread_state} * row;
  return RoundHalfEvenFixed<kSpreadBits>(base + static_cast<std::uint32_t>(spread >> kSpreadBits),
                                         static_cast<std::uint32_t>(spread) & kSpreadMask);
}

// floor(span x r + 1), the place of an element along a side of its field: (span x state) / 2^24
// is exact, and its whole part is the floor.
constexpr int PatternPlace(std::uint32_t span, std::uint32_t state) {
  return 1 + static_cast<int>((std::uint64_t{span} * state) >> kNumberBits);
}

}  // namespace dotveil
