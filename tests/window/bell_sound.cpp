/*
 * Finds the tones in a recording by scanning for nonzero samples and joining those that lie close
 * together. Both functions count whole 16-bit samples, ignore an odd last byte and divide by the
 * same rate, so their seconds can be compared.
 */
#include "bell_sound.h"

#include <cstdint>
#include <cstring>

namespace dotveil::testing {

namespace {

constexpr std::size_t kSampleBytes = sizeof(std::int16_t);

}  // namespace

std::vector<ToneBurst> ToneBursts(const std::string& samples, double gap_s) {
  const std::size_t count = samples.size() / kSampleBytes;
  const std::size_t gap = static_cast<std::size_t>(gap_s * kBellSampleRate);
  std::vector<ToneBurst> bursts;
  std::size_t first = 0;
  std::size_t last = 0;
  bool in_burst = false;
  for (std::size_t i = 0; i < count; ++i) {
    std::int16_t sample = 0;
    // Copied because the string's bytes need not be aligned for a 16-bit read.
    std::memcpy(&sample, samples.data() + i * kSampleBytes, kSampleBytes);
    if (sample == 0) continue;
    // With gap_s 0.03 the gap is 1323: 1322 zeros between two sounds join them, 1323 split them.
    if (in_burst && i - last > gap) {
      bursts.push_back({static_cast<double>(first) / kBellSampleRate,
                        static_cast<double>(last - first + 1) / kBellSampleRate});
      in_burst = false;
    }
    if (!in_burst) first = i;
    in_burst = true;
    last = i;
  }
  // No later sound closes the last burst.
  if (in_burst)
    bursts.push_back({static_cast<double>(first) / kBellSampleRate,
                      static_cast<double>(last - first + 1) / kBellSampleRate});
  return bursts;
}

double RecordedSeconds(const std::string& samples) {
  return static_cast<double>(samples.size() / kSampleBytes) / kBellSampleRate;
}

}  // namespace dotveil::testing
