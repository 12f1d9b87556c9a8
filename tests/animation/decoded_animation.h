// What an animation file holds, decoded by the libraries of its format (libwebp's animation
// decoder, giflib, FFmpeg), for the tests to compare with the frames written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "animation/changed_rect.h"
#include "animation/rgb_frame.h"
#include "animation/video_reader.h"

namespace dotveil::testing {

struct DecodedAnimation {
  std::vector<RgbFrame> frames;  // as shown, whole
  std::vector<int> durations;    // per frame, in the format's clock (WebP ms, GIF cs)
  std::vector<PixelRect> rects;  // GIF: the rectangle each frame stores
  bool loops_for_ever = false;   // WebP, GIF
  FrameRate rate;                // videos
  std::string pixel_format;      // videos
};

DecodedAnimation DecodeWebp(const std::filesystem::path& path);
DecodedAnimation DecodeGif(const std::filesystem::path& path);
DecodedAnimation DecodeVideo(const std::filesystem::path& path);

}  // namespace dotveil::testing
