// The smallest rectangle that holds every pixel in which two frames of one size differ: what an
// animation stores of a frame that follows another.
#pragma once

#include <optional>

#include "animation/rgb_frame.h"

namespace dotveil {

struct PixelRect {
  int left = 0;
  int top = 0;
  int width_px = 0;
  int height_px = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// None when the frames are equal.
std::optional<PixelRect> ChangedRect(const RgbFrame& before, const RgbFrame& after);

}  // namespace dotveil
