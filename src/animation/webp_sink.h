// Frames as an animated WebP: lossless, looping for ever, each frame shown for 1/fps on
// average in whole milliseconds. libwebp's animation encoder keeps the previous frame and the
// encoded file in memory until it is written. A frame equal to the one before is stored by
// libwebp as a longer showing of that one: the animation shows the same pictures at the same
// times, but a decoder counts one frame fewer.
#pragma once

#include <filesystem>

#include "animation/frame_sink.h"

struct WebPAnimEncoder;

namespace dotveil {

class WebpSink : public FrameSink {
 public:
  WebpSink(std::filesystem::path write_to, int fps);
  ~WebpSink() override;
  WebpSink(const WebpSink&) = delete;
  WebpSink& operator=(const WebpSink&) = delete;

 private:
  void Write(const RgbFrame& frame, int frame_number) override;
  void Close(int frame_count) override;
  [[noreturn]] void Fail(const char* what) const;

  std::filesystem::path write_to_;
  int fps_;
  WebPAnimEncoder* encoder_ = nullptr;
};

}  // namespace dotveil
