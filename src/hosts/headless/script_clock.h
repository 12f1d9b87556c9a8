// The time of day a headless session reads: the real local time until the script sets a time,
// then that time, standing still or moving by a fixed step with every reading.
#pragma once

#include <optional>

namespace dotveil {

class ScriptClock {
 public:
  // The next reading gives this time; each one after it step_seconds more (none: it stands).
  void Set(int hundredths_since_midnight, std::optional<double> step_seconds);
  // Hundredths of a second since midnight, 0..8639999, wrapping at midnight.
  int Read();

 private:
  bool set_ = false;
  int start_ = 0;
  double step_hundredths_ = 0;
  long long readings_ = 0;  // readings since the last Set, so steps never add up rounding errors
};

}  // namespace dotveil
