// Frames handed to a writer thread that encodes them while the next frame is drawn. The queue
// holds at most a few frames: a drawing faster than the encoder waits, so the raw frames in
// memory stay bounded whatever their number. A failure of the writer is thrown to the drawer at
// its next hand-over, or at Finish.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "animation/rgb_frame.h"

namespace dotveil {

// Frames queued beside the one being encoded and the one being drawn.
inline constexpr std::size_t kQueuedFrames = 2;

class FrameWriter {
 public:
  // write is called on the writer thread, once for each frame, in order.
  explicit FrameWriter(std::function<void(const RgbFrame&)> write);
  // Stops the thread; frames not yet written are dropped.
  ~FrameWriter();
  FrameWriter(const FrameWriter&) = delete;
  FrameWriter& operator=(const FrameWriter&) = delete;

  // Waits while the queue is full. Throws what the writer failed with.
  void Put(RgbFrame frame);
  // Waits until every frame is written. Throws what the writer failed with.
  void Finish();

 private:
  void Run();
  void RethrowFailure();

  std::function<void(const RgbFrame&)> write_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<RgbFrame> queue_;
  bool writing_ = false;  // a frame taken off the queue is being written
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace dotveil
