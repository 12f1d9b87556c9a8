/*
 * Works out each scripted reading from the start time and the number of readings so far.
 */
#include "hosts/headless/script_clock.h"

#include <cmath>

#include "device/local_clock.h"

namespace dotveil {

void ScriptClock::Set(int hundredths_since_midnight, std::optional<double> step_seconds) {
  set_ = true;
  start_ = hundredths_since_midnight;
  step_hundredths_ = step_seconds.value_or(0.0) * 100.0;
  readings_ = 0;
}

int ScriptClock::Read() {
  if (!set_) return LocalHundredthsSinceMidnight();
  // With a start of 8639900 and a step of 0.75 s, the readings are 8639900, 8639975 and, past
  // midnight, 50. Taking the remainder first keeps the sum below two days.
  const double moved = std::fmod(std::round(static_cast<double>(readings_) * step_hundredths_),
                                 static_cast<double>(kHundredthsPerDay));
  ++readings_;
  return static_cast<int>((start_ + static_cast<long long>(moved)) % kHundredthsPerDay);
}

}  // namespace dotveil
