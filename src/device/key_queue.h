// The keyboard buffer between the host and the program. Hosts push what the user typed; the
// program takes keys in order. F10, once armed, is the quit event: it is noted, never queued.
#pragma once

#include <cstddef>
#include <deque>

#include "device/keys.h"

namespace dotveil {

class KeyQueue {
 public:
  // Keys beyond this many unread ones are dropped, as a full keyboard buffer drops them.
  static constexpr std::size_t kCapacity = 1024;

  void Push(const Key& key) {
    if (quit_armed_ && IsScanKey(key, scan::kF10)) {
      quit_requested_ = true;
      return;
    }
    if (keys_.size() < kCapacity) keys_.push_back(key);
  }
  // The user asked to leave (F10 once armed, or the window was closed).
  void RequestQuit() { quit_requested_ = true; }

  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }
  Key Pop() {
    if (keys_.empty()) return {};
    Key key = std::move(keys_.front());
    keys_.pop_front();
    return key;
  }

  void ArmQuitKey() { quit_armed_ = true; }
  bool quit_armed() const { return quit_armed_; }
  bool quit_requested() const { return quit_requested_; }

 private:
  std::deque<Key> keys_;
  bool quit_armed_ = false;
  bool quit_requested_ = false;
};

}  // namespace dotveil
