// The program's pseudo-random source, kept bit for bit: every pattern drawn from the same seed
// comes out dot for dot the same.
#include "device/random_generator.h"

#include <array>
#include <bit>
#include <cstring>

namespace dotveil {

namespace {
constexpr std::uint32_t kKeptLowBits = 0xFF;
constexpr int kSeedShift = 8;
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

}  // namespace dotveil
