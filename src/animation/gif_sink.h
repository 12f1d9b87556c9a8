// Frames as an animated GIF: looping for ever, colours kept without dithering (see
// gif_colours.h), delays in centiseconds that average 1/fps, and of every frame after the first
// only the rectangle that changed, drawn over the frame before. A frame equal to the one before
// stores a single pixel with its delay, so that the frames keep their number and their times.
#pragma once

#include <filesystem>

#include "animation/changed_rect.h"
#include "animation/frame_sink.h"
#include "animation/gif_colours.h"

struct GifFileType;

namespace dotveil {

// Viewers show a GIF delay below 2 centiseconds as a much longer one.
inline constexpr int kGifMostFps = 50;

class GifSink : public FrameSink {
 public:
  // Throws AnimationError when the file cannot be made or fps is above kGifMostFps.
  GifSink(std::filesystem::path write_to, int fps);
  ~GifSink() override;
  GifSink(const GifSink&) = delete;
  GifSink& operator=(const GifSink&) = delete;

 private:
  void Write(const RgbFrame& frame, int frame_number) override;
  void Close(int frame_count) override;
  void Begin(const RgbFrame& frame);
  void PutDelay(int frame_number);
  void PutRect(const RgbFrame& frame, const PixelRect& rect);
  void Check(int status) const;

  std::filesystem::path write_to_;
  int fps_;
  GifFileType* gif_ = nullptr;
  GifColourReduction colours_;
  RgbFrame shown_;  // the picture as the frames so far leave it
};

}  // namespace dotveil
