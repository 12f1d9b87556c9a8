// The real local time of day, as the program's clock reads it when nothing else sets it.
#pragma once

namespace dotveil {

inline constexpr int kHundredthsPerDay = 24 * 60 * 60 * 100;

// Hundredths of a second since local midnight, 0..8639999.
int LocalHundredthsSinceMidnight();

}  // namespace dotveil
