// The bell's sound, the same in every host that makes one: a short square-wave tone with soft
// edges, and no more than a few tones waiting at a time so that a burst of bells does not pile
// up sound for minutes.
#pragma once

namespace dotveil::bell_tone {

inline constexpr int kHz = 880;
inline constexpr int kDurationMs = 150;
inline constexpr int kFadeMs = 5;
inline constexpr int kMaxQueuedTones = 4;

}  // namespace dotveil::bell_tone
