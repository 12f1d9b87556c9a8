// The colour and place of a pattern element in whole numbers, against the real-valued rules
// they stand for: r = the random number a state gives, rounding half to even.
#include "pattern/pattern_element.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace dotveil {
namespace {

constexpr std::uint32_t kStates = 1u << 24;
constexpr std::uint32_t kRows = 480;

double NumberOf(std::uint32_t state) {
  return static_cast<double>(static_cast<float>(state) / static_cast<float>(kStates));
}

// The rules as the program states them, on real values.
double RealBase(std::uint32_t state) { return RoundHalfEven(5.0 * NumberOf(state) + 1.0); }
double RealColour(std::uint32_t base_state, std::uint32_t spread_state, std::uint32_t row) {
  return RoundHalfEven(NumberOf(spread_state) * row / 64.0 + RealBase(base_state));
}

TEST(PatternElementTest, BaseColourEqualsTheRealRuleForEveryState) {
  std::uint64_t mismatches = 0;
  for (std::uint32_t state = 0; state < kStates; ++state)
    mismatches += PatternColour(state, 0, 0) != RealBase(state);
  EXPECT_EQ(mismatches, 0u);
}

// A base state for each base colour 1 to 6, so that both parities meet every spread.
std::uint32_t StateOfBase(std::uint32_t base) {
  for (std::uint32_t state = 0; state < kStates; state += 4096)
    if (RealBase(state) == base) return state;
  ADD_FAILURE() << "no state gives base " << base;
  return 0;
}

// For a row and base the colour only grows with the spread state, in both forms, so the two
// agree on every state once they agree on both sides of every step of the real rule: the
// states where r x row / 64 reaches n + 1/2 (a tie where row divides it exactly).
TEST(PatternElementTest, ColourEqualsTheRealRuleOnBothSidesOfEveryStepInEveryRow) {
  for (std::uint32_t base = 1; base <= 6; ++base) {
    const std::uint32_t base_state = StateOfBase(base);
    for (std::uint32_t row = 0; row < kRows; ++row) {
      const auto check = [&](std::uint32_t spread_state) {
        ASSERT_EQ(PatternColour(base_state, spread_state, row),
                  RealColour(base_state, spread_state, row))
            << "base " << base << ", row " << row << ", spread state " << spread_state;
      };
      check(0);
      check(kStates - 1);
      if (row == 0) continue;
      // spread state x row / 2^30 = n + 1/2 at spread state (2n + 1) 2^29 / row.
      for (std::uint64_t half = std::uint64_t{1} << 29;; half += std::uint64_t{1} << 30) {
        const std::uint64_t step = (half + row - 1) / row;  // the first state at or past it
        if (step >= kStates) break;
        for (const std::uint64_t state : {step - 1, step, step + 1})
          if (state < kStates) check(static_cast<std::uint32_t>(state));
      }
    }
  }
}

TEST(PatternElementTest, ColourEqualsTheRealRuleOnRandomDraws) {
  std::mt19937 random(13);
  std::uniform_int_distribution<std::uint32_t> state(0, kStates - 1), row(0, kRows - 1);
  for (int i = 0; i < 1000000; ++i) {
    const std::uint32_t base_state = state(random), spread_state = state(random), y = row(random);
    ASSERT_EQ(PatternColour(base_state, spread_state, y), RealColour(base_state, spread_state, y))
        << base_state << ", " << spread_state << ", row " << y;
  }
}

TEST(PatternElementTest, PlaceEqualsTheRealRuleForEveryState) {
  for (const std::uint32_t span : {100u, 478u}) {
    std::uint64_t mismatches = 0;
    for (std::uint32_t state = 0; state < kStates; ++state)
      mismatches += PatternPlace(span, state) != std::floor(span * NumberOf(state) + 1.0);
    EXPECT_EQ(mismatches, 0u) << "span " << span;
  }
  EXPECT_EQ(PatternPlace(100, 0), 1);
  EXPECT_EQ(PatternPlace(478, kStates - 1), 478);
}

}  // namespace
}  // namespace dotveil
