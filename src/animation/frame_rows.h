// One row of a frame as a span of its pixels, for code that works a row at a time.
#pragma once

#include <cstddef>
#include <span>

#include "animation/rgb_frame.h"

namespace dotveil {

inline std::span<const Rgb8> FrameRow(const RgbFrame& frame, int y) {
  return std::span<const Rgb8>(frame.values)
      .subspan(frame.Index(0, y), static_cast<std::size_t>(frame.width_px));
}

inline std::span<Rgb8> FrameRow(RgbFrame& frame, int y) {
  return std::span<Rgb8>(frame.values)
      .subspan(frame.Index(0, y), static_cast<std::size_t>(frame.width_px));
}

}  // namespace dotveil
