/*
 * Gives all pixels of a chain linked through partner one colour, the one most frequent at their
 * places in the previous row. A first pass marks pixels that have a left neighbour in a chain; a
 * second walks rightwards from each unmarked pixel, counts the colours and writes the winner. The
 * scratch vectors are refilled on each use, so nothing carries over between calls.
 */
#include "animation/calm_dots.h"

#include <algorithm>

namespace dotveil {

template <class Pixel>
void ColourChainsCalmly(std::span<const int> partner, std::span<const Pixel> previous_row,
                        std::span<Pixel> out_row, CalmDotsScratch& scratch) {
  const std::size_t width = out_row.size();
  scratch.has_left.assign(width, 0);
  for (std::size_t x = 0; x < width; ++x)
    if (static_cast<std::size_t>(partner[x]) > x && static_cast<std::size_t>(partner[x]) < width)
      scratch.has_left[static_cast<std::size_t>(partner[x])] = 1;
  for (std::size_t start = 0; start < width; ++start) {
    if (scratch.has_left[start]) continue;
    // The chain from its leftmost pixel to its rightmost.
    scratch.chain.clear();
    for (std::size_t x = start;;) {
      scratch.chain.push_back(x);
      const auto next = static_cast<std::size_t>(partner[x]);
      // Only a link strictly to the right and inside the row is followed, so the walk must end.
      if (next <= x || next >= width) break;
      x = next;
    }
    scratch.keys.clear();
    for (std::size_t i = 0; i < scratch.chain.size(); ++i)
      scratch.keys.emplace_back(ColourKey(previous_row[scratch.chain[i]]), i);
    // Sorting by key, then place, makes equal colours one run whose last entry is its rightmost
    // pixel.
    std::sort(scratch.keys.begin(), scratch.keys.end());
    // The most frequent colour; a tie goes to the colour with the pixel farthest right.
    std::size_t best_count = 0;
    std::size_t best_place = 0;
    for (std::size_t run = 0; run < scratch.keys.size();) {
      std::size_t end = run;
      while (end < scratch.keys.size() && scratch.keys[end].first == scratch.keys[run].first) ++end;
      const std::size_t count = end - run;
      const std::size_t place = scratch.keys[end - 1].second;  // the run's rightmost pixel
      // Colours A, B, A, B tie at two; B's last place 3 beats A's 2, so B wins.
      if (count > best_count || (count == best_count && place > best_place)) {
        best_count = count;
        best_place = place;
      }
      run = end;
    }
    const Pixel colour = previous_row[scratch.chain[best_place]];
    for (const std::size_t x : scratch.chain) out_row[x] = colour;
  }
}

// The template body is visible only here, so another pixel type needs its own instantiation.
template void ColourChainsCalmly<std::uint8_t>(std::span<const int>, std::span<const std::uint8_t>,
                                               std::span<std::uint8_t>, CalmDotsScratch&);
template void ColourChainsCalmly<Rgb8>(std::span<const int>, std::span<const Rgb8>, std::span<Rgb8>,
                                       CalmDotsScratch&);

}  // namespace dotveil
