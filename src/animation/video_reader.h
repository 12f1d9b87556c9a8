// The frames of a video file, any that FFmpeg reads, decoded one at a time, so that the memory
// held stays that of a few frames whatever their number. Only the file protocol is used: a name
// is always a file, and a file cannot make FFmpeg reach the network.
#pragma once

#include <filesystem>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

namespace dotveil {

struct FrameRate {
  int numerator = 0;
  int denominator = 1;
  friend bool operator==(const FrameRate&, const FrameRate&) = default;
};

class VideoReader {
 public:
  // Throws AnimationError("cannot read PATH: reason") when the file is not a video FFmpeg
  // decodes.
  explicit VideoReader(const std::filesystem::path& path);
  ~VideoReader();
  VideoReader(const VideoReader&) = delete;
  VideoReader& operator=(const VideoReader&) = delete;

  // The next frame, or none after the last; valid until the next call. Throws AnimationError
  // when the file is damaged.
  const AVFrame* Next();

  int width_px() const;
  int height_px() const;
  FrameRate frame_rate() const;  // as the file states it or FFmpeg infers it
  std::string codec_name() const;
  std::string pixel_format_name() const;  // of the decoded frames

 private:
  [[noreturn]] void Fail(const std::string& what, int error) const;

  std::filesystem::path path_;
  AVFormatContext* container_ = nullptr;
  AVCodecContext* decoder_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  int stream_index_ = -1;
  bool flushing_ = false;
};

}  // namespace dotveil
