// Counting the pictures the window presents, for measuring the window host: with the
// environment variable DOTVEIL_PRESENT_STATS set to 1 it writes on standard error, at most once a
// second while pictures are presented, how many it presented since the last such line, and a
// total when the window closes. Otherwise it counts silently and writes nothing.
#pragma once

#include <chrono>
#include <cstdint>

namespace dotveil {

class PresentStats {
 public:
  PresentStats();  // reads DOTVEIL_PRESENT_STATS
  ~PresentStats();
  PresentStats(const PresentStats&) = delete;
  PresentStats& operator=(const PresentStats&) = delete;

  void CountPresent();

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kReportInterval{1};

  bool enabled_ = false;
  Clock::time_point started_{};
  Clock::time_point last_report_{};
  std::int64_t since_report_ = 0;
  std::int64_t total_ = 0;
};

}  // namespace dotveil
