// Frames as a video through FFmpeg's libraries, at exactly the rate, size and number of frames
// given. Lossless by default, so that the frames decode to the very colours drawn: VP9 lossless
// in planar RGB for .webm, H.264 lossless RGB for .mp4 and .mkv. For sharing, yuv420p at a good
// quality, which players and sites take but whose frames no longer match their maps exactly.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "animation/frame_sink.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

namespace dotveil {

// How a video is made, in FFmpeg's names.
struct VideoEncoding {
  std::string muxer;         // the container, as FFmpeg names its muxer ("webm", "mp4")
  std::string encoder;       // "libvpx-vp9", "libx264rgb"
  std::string pixel_format;  // what the encoder is given ("gbrp", "yuv420p")
  // The encoder's options (quality, losslessness), then the muxer's.
  std::vector<std::pair<std::string, std::string>> encoder_options;
  std::vector<std::pair<std::string, std::string>> muxer_options;
};

// The encoding of a .webm, .mp4 or .mkv, lossless or for sharing.
VideoEncoding VideoEncodingFor(AnimationFormat format, bool share);

class VideoSink : public FrameSink {
 public:
  // Throws AnimationError when FFmpeg lacks the muxer or the encoder, or the file cannot be made.
  VideoSink(std::filesystem::path write_to, VideoEncoding encoding, int fps);
  ~VideoSink() override;
  VideoSink(const VideoSink&) = delete;
  VideoSink& operator=(const VideoSink&) = delete;

 private:
  void Write(const RgbFrame& frame, int frame_number) override;
  void Close(int frame_count) override;
  // The encoder, the stream and the file, made for the first frame's size.
  void Open(int width_px, int height_px);
  // Sends a frame (none: the end) to the encoder and writes every packet it gives back.
  void Encode(const AVFrame* frame);
  [[noreturn]] void Fail(const std::string& what, int error) const;

  std::filesystem::path write_to_;
  VideoEncoding encoding_;
  int fps_;
  AVFormatContext* container_ = nullptr;
  AVCodecContext* encoder_ = nullptr;
  AVStream* stream_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* converter_ = nullptr;
};

}  // namespace dotveil
