// A depth video, any file FFmpeg reads, as depth maps one frame at a time (see
// video_frame_pictures.h for how a frame's levels become depths).
#pragma once

#include <filesystem>
#include <optional>

#include "animation/video_reader.h"
#include "sirds/depth_field.h"

namespace dotveil {

class DepthVideo {
 public:
  // Throws AnimationError("cannot read PATH: reason").
  explicit DepthVideo(const std::filesystem::path& path) : reader_(path) {}

  // The next frame's depths, or none after the last.
  std::optional<DepthField> Next();

  FrameRate frame_rate() const { return reader_.frame_rate(); }

 private:
  VideoReader reader_;
};

}  // namespace dotveil
