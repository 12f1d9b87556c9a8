// The colours of an animation's frames as a GIF can hold them, without dithering, so that equal
// colours stay equal and no link between two pixels breaks. A frame of at most 256 colours keeps
// them exactly. A frame of more takes, for each colour, the nearest of one fixed palette of 256,
// built by giflib's median cut from the first frame that had more and kept for every later one,
// so that a colour shown in two frames is shown the same in both.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "animation/rgb_frame.h"

namespace dotveil {

inline constexpr int kGifColours = 256;

class GifColourReduction {
 public:
  // The frame in colours a GIF can hold: itself, or each pixel's nearest colour of the palette.
  RgbFrame Reduce(const RgbFrame& frame);

 private:
  void BuildPalette(const RgbFrame& frame);
  Rgb8 Nearest(Rgb8 colour);

  std::vector<Rgb8> palette_;
  std::unordered_map<std::uint32_t, Rgb8> nearest_;
};

}  // namespace dotveil
