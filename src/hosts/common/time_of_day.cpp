/*
 * Parses a clock time by fixed positions, checking the shape first, then each field's digits and
 * range, and combines the fields into one count.
 */
#include "hosts/common/time_of_day.h"

namespace dotveil {

namespace {

constexpr std::size_t kTimeLength = 11;  // HH:MM:SS.hh
constexpr int kHoursPerDay = 24;
constexpr int kMinutesPerHour = 60;
constexpr int kSecondsPerMinute = 60;
constexpr int kHundredthsPerSecond = 100;

// A field of exactly two decimal digits, below the limit.
std::optional<int> TwoDigits(std::string_view text, int limit) {
  // Comparing the characters directly rejects signs and spaces, which a general number parser
  // might accept.
  if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9')
    return std::nullopt;
  const int value = (text[0] - '0') * 10 + (text[1] - '0');
  if (value >= limit) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int> ParseTimeOfDay(std::string_view text) {
  // The length is tested first because the indexes here and the substr calls below rely on it.
  if (text.size() != kTimeLength || text[2] != ':' || text[5] != ':' || text[8] != '.')
    return std::nullopt;
  const auto hours = TwoDigits(text.substr(0, 2), kHoursPerDay);
  const auto minutes = TwoDigits(text.substr(3, 2), kMinutesPerHour);
  const auto seconds = TwoDigits(text.substr(6, 2), kSecondsPerMinute);
  const auto hundredths = TwoDigits(text.substr(9, 2), kHundredthsPerSecond);
  if (!hours || !minutes || !seconds || !hundredths) return std::nullopt;
  // 01:02:03.04 gives ((1 * 60 + 2) * 60 + 3) * 100 + 4 = 372304; the largest result, for
  // 23:59:59.99, is 8639999.
  return ((*hours * kMinutesPerHour + *minutes) * kSecondsPerMinute + *seconds) *
             kHundredthsPerSecond +
         *hundredths;
}

}  // namespace dotveil
