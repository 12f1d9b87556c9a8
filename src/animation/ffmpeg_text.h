// FFmpeg's error numbers and options as the animation code needs them in C++.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct AVDictionary;

namespace dotveil {

// Silences FFmpeg's own messages for the rest of the process: its failures reach the user as
// the one line of an AnimationError, which carries FFmpeg's reason.
void QuietFfmpeg();

// The reason FFmpeg gives for an error number.
std::string FfmpegReason(int error);

// The name of a file as FFmpeg's file protocol takes it, whatever the name holds: a name such
// as "http:x" or "pipe:1" stays a file and is never read as another protocol.
std::string FfmpegFileUrl(const std::string& path);

// Options FFmpeg takes, owned while in scope: those given, and only the file protocol allowed, so
// that neither a name nor a file read refers FFmpeg to the network or to another program.
class FfmpegOptions {
 public:
  explicit FfmpegOptions(const std::vector<std::pair<std::string, std::string>>& options = {});
  ~FfmpegOptions();
  FfmpegOptions(const FfmpegOptions&) = delete;
  FfmpegOptions& operator=(const FfmpegOptions&) = delete;

  AVDictionary** get() { return &dictionary_; }
  // The options FFmpeg left unused, by name; empty when every one was taken.
  std::string Unused() const;

 private:
  AVDictionary* dictionary_ = nullptr;
};

}  // namespace dotveil
