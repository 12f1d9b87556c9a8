// The program's pseudo-random source: a 24-bit linear congruential generator, bit for bit.
#pragma once

#include <cstdint>
#include <span>

namespace dotveil {

class RandomGenerator {
 public:
  static constexpr std::uint32_t kStartState = 327680;
  static constexpr int kStateBits = 24;  // a number is its state / 2^kStateBits

  // state = (state x 16598013 + 12820163) mod 2^24; returns state / 2^24. Inline: the dot
  // pattern draws two numbers per pixel.
  float RandomNumber() {
    const std::uint64_t next = std::uint64_t{state_} * kMultiplier + kIncrement;
    state_ = static_cast<std::uint32_t>(next & kStateMask);
    return static_cast<float>(state_) / kStateRange;
  }
  // The states of the next states.size() calls of RandomNumber, in order; the generator goes on
  // from the last of them. For long runs of numbers: several chains of states, each jumping
  // ahead over the others, run side by side instead of one multiplication waiting on the last.
  void FillStates(std::span<std::uint32_t> states);
  // Bits 8..23 of the state become (word of seed bytes 4,5) XOR (word of bytes 6,7) of the
  // seed's little-endian IEEE double; bits 0..7 are kept.
  void SeedRandom(double seed);

  std::uint32_t state() const { return state_; }

 private:
  static constexpr std::uint32_t kMultiplier = 16598013;
  static constexpr std::uint32_t kIncrement = 12820163;
  static constexpr std::uint32_t kStateMask = (1u << kStateBits) - 1;
  static constexpr float kStateRange = 16777216.0f;  // 2^24: every state is exact in a float

  std::uint32_t state_ = kStartState;
};

}  // namespace dotveil
