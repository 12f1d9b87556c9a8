/*
 * Chooses an output format from a file extension, builds the sink that writes it, and guards the
 * calls made to that sink. Add checks the order of calls and the frame's size before the derived
 * class's Write sees the frame, and Finish checks likewise before Close. The frame count they
 * share numbers the frames, marks the first one and tells whether there is anything to close.
 */
#include "animation/frame_sink.h"

#include <array>
#include <string>
#include <utility>

#include "animation/animation_error.h"
#include "animation/gif_sink.h"
#include "animation/video_sink.h"
#include "animation/webp_sink.h"

namespace dotveil {

namespace {

struct NamedFormat {
  const char* extension;
  AnimationFormat format;
};

constexpr std::array<NamedFormat, 5> kFormats{{{".webp", AnimationFormat::kWebp},
                                               {".gif", AnimationFormat::kGif},
                                               {".webm", AnimationFormat::kWebm},
                                               {".mp4", AnimationFormat::kMp4},
                                               {".mkv", AnimationFormat::kMkv}}};

// ASCII only, so that the result does not depend on the locale.
std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

AnimationFormat AnimationFormatFor(const std::filesystem::path& output) {
  // The extension keeps its leading dot, as the table's entries do, so "a.GIF" is looked up as
  // ".gif" and a name without an extension matches none.
  const std::string extension = LowerCase(output.extension().string());
  std::string known;
  for (const NamedFormat& named : kFormats) {
    if (extension == named.extension) return named.format;
    // Collects the extensions passed over; by the time the loop runs out the list is complete for
    // the error message.
    known += known.empty() ? "" : ", ";
    known += named.extension;
  }
  throw AnimationError("cannot write " + output.string() + ": an animation's name ends in one of " +
                       known);
}

void FrameSink::Add(const RgbFrame& frame) {
  if (finished_) throw AnimationError("a frame was added to a finished animation");
  if (!frame.Whole() || frame.width_px < 1 || frame.height_px < 1)
    throw AnimationError("an animation's frame has no pixels");
  // The first frame fixes the size that later ones must match.
  if (frames_added_ == 0) {
    width_px_ = frame.width_px;
    height_px_ = frame.height_px;
  } else if (frame.width_px != width_px_ || frame.height_px != height_px_) {
    // Frames count from 0 inside but from 1 in the message: a second frame of the wrong size is
    // reported as frame 2.
    throw AnimationError("frame " + std::to_string(frames_added_ + 1) + " is " +
                         std::to_string(frame.width_px) + " x " + std::to_string(frame.height_px) +
                         " pixels, the first " + std::to_string(width_px_) + " x " +
                         std::to_string(height_px_));
  }
  // Counted only once written, so a Write that throws leaves the count, and the next frame's
  // number, unchanged.
  Write(frame, frames_added_);
  ++frames_added_;
}

void FrameSink::Finish() {
  if (finished_) return;
  if (frames_added_ == 0) throw AnimationError("an animation needs at least one frame");
  // Set before Close, so that if Close throws, a second Finish returns at once instead of closing
  // again.
  finished_ = true;
  Close(frames_added_);
}

std::unique_ptr<FrameSink> MakeFrameSink(AnimationFormat format,
                                         const std::filesystem::path& write_to,
                                         const FrameSinkOptions& options) {
  // Checked before a sink is made, so a bad rate opens no file, and frame timing can divide by
  // fps.
  if (options.fps < 1)
    throw AnimationError("an animation needs at least 1 frame a second, not " +
                         std::to_string(options.fps));
  switch (format) {
    case AnimationFormat::kWebp:
      return std::make_unique<WebpSink>(write_to, options.fps);
    case AnimationFormat::kGif:
      return std::make_unique<GifSink>(write_to, options.fps);
    case AnimationFormat::kWebm:
    case AnimationFormat::kMp4:
    case AnimationFormat::kMkv:
      return std::make_unique<VideoSink>(write_to, VideoEncodingFor(format, options.share),
                                         options.fps);
  }
  throw AnimationError("unknown animation format");
}

}  // namespace dotveil
