// Where the frames of an animation go: an animated WebP or GIF or a video, chosen by the output's
// extension. A sink takes the frames in order, all of the first frame's size, and writes the
// whole file when finished. It writes to the path it is given and to no other; making that a
// temporary beside the output and giving it the output's name once finished is the caller's
// business.
//
// A sink is used from one thread at a time, which need not be the one that made it: a caller
// that draws while the previous frame is encoded hands the frames to a writer thread. Add encodes
// or converts the frame before it returns and keeps no reference to it, so the caller may reuse
// the frame's memory at once; raw frames held stay within a few, whatever the number of frames.
#pragma once

#include <filesystem>
#include <memory>

#include "animation/rgb_frame.h"

namespace dotveil {

enum class AnimationFormat { kWebp, kGif, kWebm, kMp4, kMkv };

// The format the output's extension names (.webp, .gif, .webm, .mp4, .mkv, in any case). Throws
// AnimationError naming the extensions known for any other.
AnimationFormat AnimationFormatFor(const std::filesystem::path& output);

struct FrameSinkOptions {
  int fps = 12;  // frames a second, 1 or more
  // Videos: yuv420p at a good quality for players and sites instead of lossless RGB (whose
  // frames can be checked against their maps). WebP and GIF are written the same either way.
  bool share = false;
};

class FrameSink {
 public:
  virtual ~FrameSink() = default;

  // Throws AnimationError when the frame's size differs from the first frame's, or the encoder
  // fails.
  void Add(const RgbFrame& frame);
  // Writes what is left and closes the file. Throws AnimationError when no frame was added or the
  // writing fails. A sink destroyed unfinished leaves its file incomplete for the caller to remove.
  void Finish();

  int frames_added() const { return frames_added_; }

 protected:
  // The frame of the given number (from 0), of the first frame's size.
  virtual void Write(const RgbFrame& frame, int frame_number) = 0;
  virtual void Close(int frame_count) = 0;

 private:
  int width_px_ = 0;
  int height_px_ = 0;
  int frames_added_ = 0;
  bool finished_ = false;
};

// Throws AnimationError when the options cannot be met (an fps below 1, a codec that is not
// there).
std::unique_ptr<FrameSink> MakeFrameSink(AnimationFormat format,
                                         const std::filesystem::path& write_to,
                                         const FrameSinkOptions& options);

}  // namespace dotveil
