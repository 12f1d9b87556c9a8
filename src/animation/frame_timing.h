// When each frame of an animation starts, in whole units of a format's clock (milliseconds for
// WebP, centiseconds for GIF). Frame k starts at floor(k x units / fps), so the frames' durations
// differ by one unit at most and average exactly 1/fps: at 12 frames a second a GIF's delays run
// 8, 8, 9 centiseconds.
#pragma once

#include <cstdint>

namespace dotveil {

inline std::int64_t FrameStart(std::int64_t frame, int fps, int units_per_second) {
  return frame * units_per_second / fps;
}

inline int FrameDuration(std::int64_t frame, int fps, int units_per_second) {
  return static_cast<int>(FrameStart(frame + 1, fps, units_per_second) -
                          FrameStart(frame, fps, units_per_second));
}

}  // namespace dotveil
