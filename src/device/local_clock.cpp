/*
 * Splits one system clock reading into local whole seconds and a sub-second rest, so that both
 * parts describe the same instant.
 */
#include "device/local_clock.h"

#include <chrono>
#include <ctime>

namespace dotveil {

int LocalHundredthsSinceMidnight() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return 0;
  const auto since_second = now - std::chrono::system_clock::from_time_t(seconds);
  const auto hundredths =
      std::chrono::duration_cast<std::chrono::milliseconds>(since_second).count() / 10;
  const long long total =
      ((local.tm_hour * 60LL + local.tm_min) * 60 + local.tm_sec) * 100 + hundredths;
  // A leap second or a negative remainder must not leave the day.
  if (total < 0) return 0;
  // At 23:59:60 the total is 8640000 plus the hundredths, which wraps round to 0..99.
  return static_cast<int>(total % kHundredthsPerDay);
}

}  // namespace dotveil
