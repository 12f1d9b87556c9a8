// The host of a batch rendering: an in-memory screen that nobody sees, no keyboard, no bell, and
// a clock that either stands at a given time of day or reads the real local time.
#pragma once

#include <chrono>
#include <optional>

#include "device/host.h"

namespace dotveil {

class MemoryHost : public Host {
 public:
  // With a time (hundredths of a second since midnight) every reading gives that time, as the
  // headless driver's "clock HH:MM:SS.hh" does; without one, the real local time.
  explicit MemoryHost(std::optional<int> hundredths_since_midnight = std::nullopt)
      : clock_(hundredths_since_midnight) {}

  // Nothing of a batch rendering waits for a key; asking for one is a fault of the caller.
  void RequestKeys(KeyQueue& keys) override;
  int HundredthsSinceMidnight() override;
  // The steady clock stands still: the time for the next present never comes, so the screen is
  // never pictured (a text screen never painted) for a host that shows nothing.
  std::chrono::steady_clock::time_point SteadyNow() override { return {}; }

 private:
  std::optional<int> clock_;
};

}  // namespace dotveil
