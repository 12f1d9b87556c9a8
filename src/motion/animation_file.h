// An animation's file, written so that it appears whole or not at all: the sink writes a new
// hidden file beside the output, recorded in the program's table of temporaries (so that a
// signal that ends the program removes it), which is put on disk and given the output's name
// once finished. The output must be a file or not yet exist: an animation cannot be written to a
// stream, as a video's container is written out of order.
#pragma once

#include <filesystem>
#include <memory>

#include "animation/frame_sink.h"
#include "files/recorded_temporaries.h"

namespace dotveil {

class AnimationFile : public FrameSink {
 public:
  // Throws AnimationError("cannot write OUTPUT: reason") when the temporary cannot be made or
  // the sink cannot be started.
  AnimationFile(const std::filesystem::path& output, AnimationFormat format,
                const FrameSinkOptions& options);
  // Unfinished, it removes its temporary.
  ~AnimationFile() override;
  AnimationFile(const AnimationFile&) = delete;
  AnimationFile& operator=(const AnimationFile&) = delete;

 private:
  // The sink's failures name the output, not the temporary. Closing finishes the sink and gives
  // its file the output's name.
  void Write(const RgbFrame& frame, int frame_number) override;
  void Close(int frame_count) override;
  [[noreturn]] void Fail(const std::exception& failure) const;

  std::filesystem::path output_;
  std::filesystem::path written_;  // the temporary, by its folder's path
  RecordedTemporary temporary_;
  std::unique_ptr<FrameSink> sink_;
};

}  // namespace dotveil
