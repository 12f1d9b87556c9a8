// The random source: the program's sequence bit for bit, and reseeding from a time of day.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "device/random_generator.h"

namespace dotveil {
namespace {

constexpr float kStateRange = 16777216.0f;

TEST(RandomGeneratorTest, StartsWithTheProgramsSequence) {
  RandomGenerator random;
  EXPECT_EQ(random.state(), 327680u);
  EXPECT_EQ(random.RandomNumber(), 11837123 / kStateRange);
  EXPECT_EQ(random.RandomNumber(), 8949370 / kStateRange);
  EXPECT_EQ(random.RandomNumber(), 9722709 / kStateRange);
  EXPECT_EQ(random.state(), 9722709u);
}

TEST(RandomGeneratorTest, NumbersStayBelowOne) {
  RandomGenerator random;
  for (int i = 0; i < 100000; ++i) {
    const float value = random.RandomNumber();
    ASSERT_GE(value, 0.0f);
    ASSERT_LT(value, 1.0f);
  }
}

// The seed's bytes 4..7 (little-endian double) give bits 8..23; the low byte stays.
TEST(RandomGeneratorTest, SeedSetsTheMiddleBitsAndKeepsTheLowByte) {
  struct Case {
    double seed;
    std::uint32_t middle_bits;  // word of bytes 4,5 XOR word of bytes 6,7
  };
  const Case cases[] = {
      {1.0, 0x3FF0},       // 00 00 00 00 | 00 00 F0 3F
      {43200.5, 0x58F5},   // bytes 4..7: 10 18 E5 40
      {86399.99, 0x570A},  // bytes 4..7: FF 17 F5 40
      {0.0, 0x0000},
  };
  for (const Case& c : cases) {
    RandomGenerator random;
    random.RandomNumber();  // state 0xB49EC3: low byte C3
    random.SeedRandom(c.seed);
    EXPECT_EQ(random.state(), (c.middle_bits << 8) | 0xC3u) << c.seed;
  }
}

// Runs of states shorter than, as long as and longer than the chains that compute them side by
// side, each from a state left by the run before: the same states as one call per number.
TEST(RandomGeneratorTest, FilledStatesAreTheNextNumbersInOrder) {
  RandomGenerator filled, stepped;
  filled.SeedRandom(43200.5);
  stepped.SeedRandom(43200.5);
  for (const std::size_t length : {0, 1, 2, 7, 8, 9, 15, 16, 17, 160, 12000}) {
    std::vector<std::uint32_t> states(length);
    filled.FillStates(states);
    for (std::size_t i = 0; i < length; ++i) {
      stepped.RandomNumber();
      ASSERT_EQ(states[i], stepped.state()) << length << ": " << i;
    }
    EXPECT_EQ(filled.state(), stepped.state()) << length;
  }
}

}  // namespace
}  // namespace dotveil
