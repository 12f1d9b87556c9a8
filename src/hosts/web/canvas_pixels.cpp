/*
 * Expands a frame's colour numbers to four-byte canvas pixels. The look-up table has a slot for
 * each of the 256 values a byte can take, so a pixel cannot index outside it, however short the
 * palette is.
 */
#include "hosts/web/canvas_pixels.h"

#include <algorithm>
#include <array>

namespace dotveil {

namespace {

constexpr std::uint8_t kOpaque = 255;
constexpr std::size_t kMaxPaletteEntries = 256;

}  // namespace

void FrameToCanvasPixels(const Frame& frame, std::vector<std::uint8_t>& rgba) {
  // The palette widened once, then one look-up per pixel.
  std::array<std::array<std::uint8_t, kCanvasBytesPerPixel>, kMaxPaletteEntries> colours{};
  // Alpha is set in every slot first, so that a number past the palette's end is drawn opaque, not
  // see-through.
  for (auto& colour : colours) colour[3] = kOpaque;
  for (std::size_t i = 0; i < frame.palette.size() && i < kMaxPaletteEntries; ++i) {
    const Rgb6& level = frame.palette[i];
    colours[i] = {WidenLevel(level.red), WidenLevel(level.green), WidenLevel(level.blue), kOpaque};
  }
  const std::size_t pixels = static_cast<std::size_t>(frame.width_px) * frame.height_px;
  rgba.resize(pixels * kCanvasBytesPerPixel);
  for (std::size_t i = 0; i < pixels && i < frame.pixels.size(); ++i) {
    const auto& colour = colours[frame.pixels[i]];
    std::copy(colour.begin(), colour.end(),
              rgba.begin() + static_cast<long>(i * kCanvasBytesPerPixel));
  }
}

}  // namespace dotveil
