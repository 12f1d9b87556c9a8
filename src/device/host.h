// The one interface between the program and the machine it runs on. The window host and the
// headless host are its only implementations; nothing else in the program knows which one runs.
#pragma once

#include <chrono>

#include "device/frame.h"
#include "device/key_queue.h"

namespace dotveil {

class Host {
 public:
  virtual ~Host() = default;

  // Show this picture of the screen. The device calls it in batches while the program is busy
  // and every time the program is about to wait for a key.
  virtual void Present(const Frame& frame) = 0;

  // Between two program steps: move whatever input has already arrived into keys (F10 and a
  // closed window included). Never blocks; a host without live input does nothing here.
  virtual void PumpEvents(KeyQueue& keys) = 0;

  // The program asks for a key and none is queued: gather input now, without blocking.
  // The headless host runs its script here.
  virtual void RequestKeys(KeyQueue& keys) = 0;

  // The program waits for a key and none is queued: sleep until input may have arrived.
  virtual void WaitForInput(KeyQueue& keys) = 0;

  // A pause in the program's own pacing (the palette rotation); takes no time headless.
  virtual void Pause(std::chrono::milliseconds duration) = 0;

  virtual void Bell() = 0;

  // The local time of day in hundredths of a second since midnight, 0..8639999.
  virtual int HundredthsSinceMidnight() = 0;

  // The host's own steady clock, for pacing presents; never the program's time of day.
  virtual std::chrono::steady_clock::time_point SteadyNow() = 0;
};

}  // namespace dotveil
