// SplitMix64: a fast stream of well-mixed 64-bit values from any starting state, the random source
// of the linked drawing's dots. The state moves on by the same step every time, so the value of
// any place in the stream can be had directly, and a row's dots drawn in any order come out alike.
#pragma once

#include <cstdint>

namespace dotveil {

inline constexpr std::uint64_t kMixStep = 0x9E3779B97F4A7C15ULL;

inline std::uint64_t NextMixed(std::uint64_t& state) {
  std::uint64_t z = (state += kMixStep);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The value NextMixed gives on its call number index + 1 from state.
inline std::uint64_t MixedAt(std::uint64_t state, std::uint64_t index) {
  state += index * kMixStep;
  return NextMixed(state);
}

// The state row y of a pattern drawn from seed starts its stream from.
inline std::uint64_t RowState(std::uint64_t seed, int y) {
  return NextMixed(seed) ^ static_cast<std::uint64_t>(y);
}

}  // namespace dotveil
