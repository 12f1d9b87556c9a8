// A host for tests that drive the device directly: keys queued by the test, a clock the test
// sets, bells and presents counted. When the program asks for a key and none is left, it throws
// OutOfKeys, so a test never hangs.
#pragma once

#include <chrono>
#include <deque>
#include <stdexcept>
#include <string>

#include "device/host.h"
#include "device/keys.h"

namespace dotveil::testing {

struct OutOfKeys : std::runtime_error {
  OutOfKeys() : std::runtime_error("the test ran out of keys") {}
};

class TestHost : public Host {
 public:
  // Keys handed over one at a time, when the program asks for one.
  void QueueKey(const Key& key) { pending_.push_back(key); }
  void QueueText(const std::string& text) {
    for (char c : text) pending_.push_back(CharKey(c));
  }
  // The next n requests for a key find none.
  void Idle(int n) { idle_ += n; }
  void SetClock(int hundredths_since_midnight, int step_hundredths = 0) {
    clock_ = hundredths_since_midnight;
    clock_step_ = step_hundredths;
  }

  int bells() const { return bells_; }
  int presents() const { return presents_; }
  int pauses() const { return pauses_; }
  std::size_t keys_left() const { return pending_.size(); }

  void Present(const Frame&) override { ++presents_; }
  void RequestKeys(KeyQueue& keys) override {
    if (idle_ > 0) {
      --idle_;
      return;
    }
    if (pending_.empty()) throw OutOfKeys();
    keys.Push(pending_.front());
    pending_.pop_front();
  }
  void Pause(std::chrono::milliseconds) override { ++pauses_; }
  void Bell() override { ++bells_; }
  int HundredthsSinceMidnight() override {
    const int now = clock_;
    clock_ += clock_step_;
    return now;
  }

 private:
  std::deque<Key> pending_;
  int idle_ = 0;
  int clock_ = 0;
  int clock_step_ = 0;
  int bells_ = 0;
  int presents_ = 0;
  int pauses_ = 0;
};

}  // namespace dotveil::testing
