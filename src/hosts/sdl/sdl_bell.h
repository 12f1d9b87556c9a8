// The bell: a short tone queued on the default audio device. A machine without sound gets one
// line on standard error and a silent bell.
#pragma once

#include <cstdint>
#include <vector>

namespace dotveil {

class SdlBell {
 public:
  SdlBell() = default;
  ~SdlBell();
  SdlBell(const SdlBell&) = delete;
  SdlBell& operator=(const SdlBell&) = delete;

  void Ring();

 private:
  bool Open();

  bool tried_ = false;  // the device is opened at the first bell, and only tried once
  std::uint32_t device_ = 0;
  int sample_rate_ = 0;
  std::vector<std::int16_t> tone_;
};

}  // namespace dotveil
