// Turning a real value into an integer the way the program does everywhere: to the nearest
// integer, a value exactly halfway going to the even neighbour. Written out rather than left to
// the floating-point rounding mode, so the result never depends on how the process was set up.
#pragma once

#include <cmath>
#include <cstdint>

namespace dotveil {

// Without data-dependent branches on the fraction: a branch on the fraction of values that
// vary from call to call, such as the drawing's plane rows, is mispredicted half of the time. The
// one test that remains, on the size of the value, goes the same way for every value the program
// rounds.
inline double RoundHalfEven(double value) {
  // From 2^52 on every double is whole; infinities, NaN and the zeros come out as they are.
  constexpr double kWholeFrom = 4503599627370496.0;
  if (!(std::fabs(value) < kWholeFrom) || value == 0.0) [[unlikely]]
    return value;
  // The floor, written out: toward zero, then one down for a negative value with a fraction.
  const auto toward_zero = static_cast<std::int64_t>(value);
  const std::int64_t lower =
      toward_zero - static_cast<std::int64_t>(static_cast<double>(toward_zero) > value);
  // Exact for every value of 0 or more; below 0 a rounding error can only touch fractions far
  // from one half.
  const double fraction = value - static_cast<double>(lower);
  // Bitwise & and |: both sides are cheap, and evaluating them all keeps the code branch-free.
  const bool up = (fraction > 0.5) | ((fraction == 0.5) & ((lower & 1) != 0));
  return static_cast<double>(lower + static_cast<std::int64_t>(up));
}

// The rounded value as an int, for values known to lie well within its range.
inline int RoundHalfEvenToInt(double value) { return static_cast<int>(RoundHalfEven(value)); }

// The same rounding of a value held in fixed point, whole + fraction / 2^kFractionBits with
// fraction < 2^kFractionBits: exact, and only adds, masks and shifts on 32 bits, so that a loop
// of them vectorises. Above one half, or at one half with an odd whole part, carries into the
// whole part; the sum stays below 2^32 for up to 31 fraction bits.
template <int kFractionBits>
constexpr std::uint32_t RoundHalfEvenFixed(std::uint32_t whole, std::uint32_t fraction) {
  static_assert(kFractionBits >= 1 && kFractionBits <= 31);
  constexpr std::uint32_t kHalf = std::uint32_t{1} << (kFractionBits - 1);
  return whole + ((fraction + (kHalf - 1) + (whole & 1)) >> kFractionBits);
}

}  // namespace dotveil
