// The headless clock: a set time that stands or steps with each reading, wrapping at midnight.
#include "hosts/headless/script_clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

namespace dotveil {
namespace {

// Reading moves a stepping clock on, so a second call continues where the first one stopped.
std::vector<int> Readings(ScriptClock& clock, int count) {
  std::vector<int> readings;
  for (int i = 0; i < count; ++i) readings.push_back(clock.Read());
  return readings;
}

TEST(ScriptClockTest, ASetTimeStandsStill) {
  ScriptClock clock;
  // 12:34:56.78 in hundredths: 45296 seconds times 100, plus 78.
  clock.Set(4529678, std::nullopt);
  EXPECT_EQ(Readings(clock, 3), (std::vector<int>{4529678, 4529678, 4529678}));
}

TEST(ScriptClockTest, AStepMovesEachReadingAfterTheFirst) {
  ScriptClock clock;
  // Half a second is 50 hundredths; the first reading is the set time itself.
  clock.Set(100, 0.5);
  EXPECT_EQ(Readings(clock, 4), (std::vector<int>{100, 150, 200, 250}));
  // One step is 33.33 and two are 66.67, read as 33 and 67. Adding up rounded steps would give 66,
  // then 99.
  clock.Set(0, 1.0 / 3.0);  // fractions of hundredths are rounded per reading, never summed up
  EXPECT_EQ(Readings(clock, 4), (std::vector<int>{0, 33, 67, 100}));
}

TEST(ScriptClockTest, WrapsAtMidnight) {
  ScriptClock clock;
  // A day has 8640000 hundredths, so the second step lands exactly on 0.
  clock.Set(8639950, 0.25);
  EXPECT_EQ(Readings(clock, 4), (std::vector<int>{8639950, 8639975, 0, 25}));
}

int LocalSecondsSinceMidnight() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec;
}

TEST(ScriptClockTest, WithoutATimeReadsTheLocalTimeOfDay) {
  ScriptClock clock;
  const int before = LocalSecondsSinceMidnight();
  const int reading = clock.Read();
  const int after = LocalSecondsSinceMidnight();
  // Past midnight the later bound is the smaller one, and no reading could meet both.
  if (after < before) GTEST_SKIP() << "midnight passed during the reading";
  EXPECT_GE(reading / 100, before);
  EXPECT_LE(reading / 100, after);
}

}  // namespace
}  // namespace dotveil
