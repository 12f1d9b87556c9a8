// Turning a real value into an integer the way the program does everywhere: to the nearest
// integer, a value exactly halfway going to the even neighbour. Written out rather than left to
// the floating-point rounding mode, so the result never depends on how the process was set up.
#pragma once

#include <cmath>

namespace dotveil {

// Without data-dependent branches: the pattern generators round two random values per pixel,
// and a branch on the fraction of a random value is mispredicted half of the time.
inline double RoundHalfEven(double value) {
  const double lower = std::floor(value);
  // Exact for every value of 0 or more; below 0 a rounding error can only touch fractions far
  // from one half.
  const double fraction = value - lower;
  // 1 for an odd lower neighbour, else 0 (also for integers too large to have a fraction).
  const double lower_is_odd = lower - 2.0 * std::floor(0.5 * lower);
  // Bitwise & and |: both sides are cheap, and evaluating them all keeps the code branch-free.
  const bool up = (fraction > 0.5) | ((fraction == 0.5) & (lower_is_odd != 0.0));
  // Not rounding up adds -0 rather than +0, which keeps every value, -0 included, as it is.
  constexpr double kStep[2] = {-0.0, 1.0};
  return lower + kStep[up];
}

// The rounded value as an int, for values known to lie well within its range.
inline int RoundHalfEvenToInt(double value) { return static_cast<int>(RoundHalfEven(value)); }

}  // namespace dotveil
