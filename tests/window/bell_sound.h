// The bell as SDL's disk audio driver records it: the raw samples (signed 16-bit, one channel)
// that the window host played, silence between the tones.
#pragma once

#include <string>
#include <vector>

namespace dotveil::testing {

// The disk audio driver's rate for the bell's 44100 Hz request.
inline constexpr int kBellSampleRate = 44100;

struct ToneBurst {
  double start_s = 0;   // from the start of the recording
  double length_s = 0;  // from the first to the last sound sample
};

// The tones in a recording: runs of sound separated by at least gap_s of silence.
std::vector<ToneBurst> ToneBursts(const std::string& samples, double gap_s = 0.03);

// The length of the recording so far, in seconds.
double RecordedSeconds(const std::string& samples);

}  // namespace dotveil::testing
