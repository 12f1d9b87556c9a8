// The program's pseudo-random source: a 24-bit linear congruential generator, bit for bit.
#pragma once

#include <cstdint>

namespace dotveil {

class RandomGenerator {
 public:
  static constexpr std::uint32_t kStartState = 327680;

  // state = (state x 16598013 + 12820163) mod 2^24; returns state / 2^24.
  float RandomNumber();
  // Bits 8..23 of the state become (word of seed bytes 4,5) XOR (word of bytes 6,7) of the
  // seed's little-endian IEEE double; bits 0..7 are kept.
  void SeedRandom(double seed);

  std::uint32_t state() const { return state_; }

 private:
  std::uint32_t state_ = kStartState;
};

}  // namespace dotveil
