// The midpoint circle: the points of a ring of whole radius r around the origin, one octant walked
// from (r, 0) and mirrored eight ways (points on the octants' borders come more than once).
#pragma once

#include <cstdint>
#include <utility>

namespace dotveil {

template <class Plot>
constexpr void ForEachMidpointCirclePoint(std::int64_t r, Plot plot) {
  std::int64_t px = r, py = 0, decision = 1 - r;
  while (py <= px) {
    for (const auto& [ox, oy] : {std::pair{px, py}, std::pair{py, px}}) {
      plot(ox, oy);
      plot(-ox, oy);
      plot(ox, -oy);
      plot(-ox, -oy);
    }
    ++py;
    if (decision < 0) {
      decision += 2 * py + 1;
    } else {
      --px;
      decision += 2 * (py - px) + 1;
    }
  }
}

}  // namespace dotveil
