// A screen picture as the pixels of a canvas: four bytes a pixel (red, green, blue, opaque
// alpha), each colour number looked up in the frame's palette widened to 8-bit levels.
#pragma once

#include <cstdint>
#include <vector>

#include "device/frame.h"

namespace dotveil {

inline constexpr int kCanvasBytesPerPixel = 4;

// Fills rgba with the frame's pixels; a colour number beyond the palette shows black.
void FrameToCanvasPixels(const Frame& frame, std::vector<std::uint8_t>& rgba);

}  // namespace dotveil
