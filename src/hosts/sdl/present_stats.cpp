/*
 * Each presented picture raises two counters, one zeroed by every report line and one kept for the
 * closing total; lines come only from inside a present or from the destructor, so an idle window
 * prints nothing.
 */
#include "hosts/sdl/present_stats.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

namespace dotveil {

namespace {

long long Milliseconds(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

}  // namespace

PresentStats::PresentStats() {
  const char* setting = std::getenv("DOTVEIL_PRESENT_STATS");
  enabled_ = setting != nullptr && std::string_view(setting) == "1";
  started_ = Clock::now();
  last_report_ = started_;
}

PresentStats::~PresentStats() {
  if (!enabled_) return;
  std::cerr << "dotveil: presented " << total_ << " pictures in "
            << Milliseconds(Clock::now() - started_) << " ms in all\n"
            << std::flush;
}

void PresentStats::CountPresent() {
  ++since_report_;
  ++total_;
  if (!enabled_) return;
  const Clock::time_point now = Clock::now();
  // The line gives the real time since the last one, which may exceed the interval: a first
  // picture 2500 ms after the start reports 1 picture in 2500 ms.
  if (now - last_report_ < kReportInterval) return;
  std::cerr << "dotveil: presented " << since_report_ << " pictures in "
            << Milliseconds(now - last_report_) << " ms\n"
            << std::flush;
  since_report_ = 0;
  last_report_ = now;
}

}  // namespace dotveil
