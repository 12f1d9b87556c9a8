#include "sirds/wide_dots.h"

#include <array>
#include <set>
#include <utility>

#include "sirds/mixed_bits.h"

namespace dotveil {

namespace {

constexpr int kLevels = 64;  // the levels of a palette colour's channel, 0 to 63
constexpr int kUsesOfEachLevel = kWideDotColours / kLevels;
// The palette's stream is kept apart from the dots' rows, which start from the seed itself.
constexpr std::uint64_t kPaletteStream = 0x5DEECE66DULL;
constexpr int kColourNumberShift = 56;  // the top 8 of 64 random bits

using Channel = std::array<std::uint8_t, kWideDotColours>;

// Fisher and Yates's shuffle, from a stream that is the same on every machine.
void Shuffle(Channel& channel, std::uint64_t& state) {
  for (std::size_t i = channel.size() - 1; i > 0; --i) {
    const std::size_t j = static_cast<std::size_t>(NextMixed(state) % (i + 1));
    std::swap(channel[i], channel[j]);
  }
}

}  // namespace

std::vector<Rgb6> WideDotPalette(std::uint64_t seed) {
  Channel even{};
  for (std::size_t i = 0; i < even.size(); ++i)
    even[i] = static_cast<std::uint8_t>(i / kUsesOfEachLevel);
  std::uint64_t state = seed ^ kPaletteStream;
  Channel red = even, green = even, blue = even;
  Shuffle(red, state);
  Shuffle(green, state);
  // Blue is shuffled again until no two colours are alike; two or three tries at most, mostly.
  for (;;) {
    Shuffle(blue, state);
    std::set<std::array<std::uint8_t, 3>> seen;
    for (std::size_t i = 0; i < even.size(); ++i) seen.insert({red[i], green[i], blue[i]});
    if (seen.size() == even.size()) break;
  }
  std::vector<Rgb6> palette;
  palette.reserve(even.size());
  for (std::size_t i = 0; i < even.size(); ++i) palette.push_back({red[i], green[i], blue[i]});
  return palette;
}

void DrawWideDotPixels(std::uint64_t seed, int y, std::span<const int> columns,
                       std::span<std::uint8_t> row) {
  const std::uint64_t state = RowState(seed, y);
  for (const int x : columns)
    row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(
        MixedAt(state, static_cast<std::uint64_t>(x)) >> kColourNumberShift);
}

void DrawWideDotRow(std::uint64_t seed, int y, std::span<std::uint8_t> row) {
  std::uint64_t state = RowState(seed, y);
  for (std::uint8_t& pixel : row)
    pixel = static_cast<std::uint8_t>(NextMixed(state) >> kColourNumberShift);
}

}  // namespace dotveil
