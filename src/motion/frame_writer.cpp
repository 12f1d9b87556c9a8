/*
 * Runs a callback over frames on a thread of its own, fed through a bounded queue. The caller and
 * the thread share the queue, the flags and the failure under one mutex. One condition variable
 * announces the changes, so each waiter tests its own condition.
 */
#include "motion/frame_writer.h"

#include <utility>

namespace dotveil {

// thread_ is declared last, so the other members exist before Run uses them.
FrameWriter::FrameWriter(std::function<void(const RgbFrame&)> write)
    : write_(std::move(write)), thread_([this] { Run(); }) {}

FrameWriter::~FrameWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void FrameWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_ || failure_) return;
    RgbFrame frame = std::move(queue_.front());
    queue_.pop_front();
    writing_ = true;
    // Unlocked while writing, so that Put can queue another frame meanwhile.
    lock.unlock();
    std::exception_ptr failure;
    try {
      write_(frame);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    writing_ = false;
    failure_ = failure;
    changed_.notify_all();
    if (failure_) return;
  }
}

void FrameWriter::RethrowFailure() {
  if (failure_) std::rethrow_exception(failure_);
}

void FrameWriter::Put(RgbFrame frame) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return failure_ || queue_.size() < kQueuedFrames; });
  RethrowFailure();
  queue_.push_back(std::move(frame));
  changed_.notify_all();
}

void FrameWriter::Finish() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough, as the last frame may still be in write_.
  changed_.wait(lock, [this] { return failure_ || (queue_.empty() && !writing_); });
  RethrowFailure();
}

}  // namespace dotveil
