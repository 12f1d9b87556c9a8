// Rounding to the nearest integer with halves to the even neighbour, as the pattern colours and
// the grey scheme use it.
#include "device/rounding.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace dotveil {
namespace {

TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbourOthersToTheNearest) {
  const std::pair<double, double> cases[] = {
      {0.0, 0.0},       {0.5, 0.0},          {1.5, 2.0},       {2.5, 2.0},
      {7.5, 8.0},       {12.5, 12.0},        {0.49, 0.0},      {0.51, 1.0},
      {3.4999998, 3.0}, {5.4999999702, 5.0}, {2.5000001, 3.0}, {63.0, 63.0},
      {-0.5, 0.0},      {-1.5, -2.0},        {-2.5, -2.0},     {-2.6, -3.0}};
  for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundHalfEven(value), rounded) << value;
  EXPECT_EQ(RoundHalfEvenToInt(6.5), 6);
  EXPECT_EQ(RoundHalfEvenToInt(13.5), 14);
}

// The rounding as it was written with branches on the fraction: the branch-free form must give
// exactly its results.
double RoundHalfEvenByBranches(double value) {
  const double lower = std::floor(value);
  const double fraction = value - lower;
  if (fraction > 0.5) return lower + 1.0;
  if (fraction < 0.5) return lower;
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

// Equal bit for bit (so -0 and +0 differ, and NaN equals NaN of the same bits).
bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Counts the values from first to last bits (float32 patterns, both included) of either sign
// where the two forms differ, and remembers one.
struct Mismatches {
  std::uint64_t count = 0;
  double example = 0;
  void Check(double value) {
    if (SameBits(RoundHalfEven(value), RoundHalfEvenByBranches(value))) return;
    if (count++ == 0) example = value;
  }
};

void CheckFloatPatterns(Mismatches& mismatches, float first, float last, std::uint32_t stride) {
  const auto low = std::bit_cast<std::uint32_t>(first), high = std::bit_cast<std::uint32_t>(last);
  for (std::uint32_t bits = low; bits <= high && bits >= low; bits += stride) {
    const double value = std::bit_cast<float>(bits);
    mismatches.Check(value);
    mismatches.Check(-value);
  }
}

// Every value the program rounds lies below 2^17 in magnitude (colours up to 14, the grey
// levels up to 63, the plane rows up to 200, times of day up to 86400 seconds either way):
// every float32 of magnitude 1/256 to 2^17 is checked, and below 1/256, where everything
// rounds to 0, every 257th.
TEST(RoundHalfEvenTest, BranchFreeFormEqualsTheBranchingFormOnEveryFloatOfTheRangesUsed) {
  Mismatches mismatches;
  CheckFloatPatterns(mismatches, 0.0f, 1.0f / 256, 257);
  CheckFloatPatterns(mismatches, 1.0f / 256, 131072.0f, 1);
  EXPECT_EQ(mismatches.count, 0u) << "first at " << mismatches.example;
}

// Doubles that are not float32 values: every half-way point n + 0.5 up to 2^17, the doubles
// just beside it, and the values of the dot pattern's base colour 5 r + 1 for every one of the
// 2^24 numbers the random source can give.
TEST(RoundHalfEvenTest, BranchFreeFormEqualsTheBranchingFormAtHalvesAndOnEveryBaseColour) {
  Mismatches mismatches;
  constexpr double kLargest = 131072.0;
  for (double n = 0; n < kLargest; ++n)
    for (const double value : {n + 0.5, std::nextafter(n + 0.5, 0.0),
                               std::nextafter(n + 0.5, kLargest), n}) {
      mismatches.Check(value);
      mismatches.Check(-value);
    }
  constexpr std::uint32_t kStates = 1u << 24;
  for (std::uint32_t state = 0; state < kStates; ++state)
    mismatches.Check(5.0 * static_cast<double>(static_cast<float>(state) / float{kStates}) + 1.0);
  EXPECT_EQ(mismatches.count, 0u) << "first at " << mismatches.example;
}

TEST(RoundHalfEvenTest, SpecialValuesComeOutAsTheBranchingFormGivesThem) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double values[] = {0.0,
                           -0.0,
                           kInf,
                           -kInf,
                           std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::lowest(),
                           4503599627370495.5,  // the largest half: 2^52 - 0.5
                           4503599627370497.0,  // odd, beyond any fraction
                           9007199254740993.0,
                           -4503599627370495.5};
  for (const double value : values)
    EXPECT_TRUE(SameBits(RoundHalfEven(value), RoundHalfEvenByBranches(value))) << value;
  EXPECT_TRUE(std::signbit(RoundHalfEven(-0.0)));
  EXPECT_TRUE(std::signbit(RoundHalfEven(-0.25)) == std::signbit(RoundHalfEvenByBranches(-0.25)));
}

// The fixed-point form against the real-valued one: with 8 fraction bits on every value below
// 2^12, and with the widest fraction, 31 bits, at and beside every half up to 2^12.
TEST(RoundHalfEvenFixedTest, EqualsTheRealValuedRoundingOnEveryFixedPointValue) {
  constexpr std::uint32_t kWholes = 1u << 12;
  std::uint64_t mismatches = 0;
  for (std::uint32_t whole = 0; whole < kWholes; ++whole)
    for (std::uint32_t fraction = 0; fraction < 256; ++fraction)
      mismatches += RoundHalfEvenFixed<8>(whole, fraction) !=
                    RoundHalfEven(whole + std::ldexp(fraction, -8));
  EXPECT_EQ(mismatches, 0u);

  constexpr std::uint32_t kHalf = 1u << 30, kLargest = (1u << 31) - 1;
  for (std::uint32_t whole = 0; whole < kWholes; ++whole)
    for (const std::uint32_t fraction : {0u, 1u, kHalf - 1, kHalf, kHalf + 1, kLargest})
      ASSERT_EQ(RoundHalfEvenFixed<31>(whole, fraction),
                RoundHalfEven(whole + std::ldexp(fraction, -31)))
          << whole << " + " << fraction << " / 2^31";
}

}  // namespace
}  // namespace dotveil
