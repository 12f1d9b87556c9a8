// The program's pseudo-random source, kept bit for bit: every pattern drawn from the same seed
// comes out dot for dot the same.
#include "device/random_generator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace dotveil {

namespace {
constexpr std::uint32_t kKeptLowBits = 0xFF;
constexpr int kSeedShift = 8;

// The chains FillStates runs side by side: enough to hide a multiplication's latency, and a
// whole number of vector lanes.
constexpr std::size_t kChains = 8;
}  // namespace

void RandomGenerator::SeedRandom(double seed) {
  static_assert(std::endian::native == std::endian::little, "the seed is taken low byte first");
  std::array<unsigned char, sizeof seed> bytes{};
  std::memcpy(bytes.data(), &seed, sizeof seed);
  const auto word = [&bytes](std::size_t low) {
    return static_cast<std::uint32_t>(bytes[low] | (bytes[low + 1] << 8));
  };
  const std::uint32_t mixed = word(4) ^ word(6);
  state_ = (mixed << kSeedShift) | (state_ & kKeptLowBits);
}

void RandomGenerator::FillStates(std::span<std::uint32_t> states) {
  // kChains steps at once: state' = jump_multiplier x state + jump_increment (mod 2^24), the
  // composition of kChains single steps. Only the low 24 bits of a product matter, so 32-bit
  // products that wrap give them exactly.
  constexpr auto jump = [] {
    std::uint32_t multiplier = 1, increment = 0;
    for (std::size_t i = 0; i < kChains; ++i) {
      multiplier = (multiplier * kMultiplier) & kStateMask;
      increment = (increment * kMultiplier + kIncrement) & kStateMask;
    }
    return std::array{multiplier, increment};
  }();
  const std::size_t lead = std::min(states.size(), kChains);
  for (std::size_t i = 0; i < lead; ++i) {
    RandomNumber();
    states[i] = state_;
  }
  for (std::size_t i = kChains; i < states.size(); ++i)
    states[i] = (jump[0] * states[i - kChains] + jump[1]) & kStateMask;
  if (!states.empty()) state_ = states.back();
}

}  // namespace dotveil
