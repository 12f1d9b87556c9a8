// A time of day as the hosts are given one, HH:MM:SS.hh (the headless script's clock line,
// dotveil-render's --clock).
#pragma once

#include <optional>
#include <string_view>

namespace dotveil {

// Hundredths of a second since midnight, or nullopt for anything but two digits each of hours
// (below 24), minutes, seconds (below 60) and hundredths, written HH:MM:SS.hh.
std::optional<int> ParseTimeOfDay(std::string_view text);

}  // namespace dotveil
