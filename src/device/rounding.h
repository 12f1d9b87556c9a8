// Turning a real value into an integer the way the program does everywhere: to the nearest
// integer, a value exactly halfway going to the even neighbour. Written out rather than left to
// the floating-point rounding mode, so the result never depends on how the process was set up.
#pragma once

#include <cmath>

namespace dotveil {

inline double RoundHalfEven(double value) {
  const double lower = std::floor(value);
  // Exact for every value of 0 or more; below 0 a rounding error can only touch fractions far
  // from one half.
  const double fraction = value - lower;
  if (fraction > 0.5) return lower + 1.0;
  if (fraction < 0.5) return lower;
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

// The rounded value as an int, for values known to lie well within its range.
inline int RoundHalfEvenToInt(double value) { return static_cast<int>(RoundHalfEven(value)); }

}  // namespace dotveil
