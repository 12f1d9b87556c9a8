// The one interface between the program and the machine it runs on: the window, the headless
// driver, dotveil-render and the web page each implement it, and nothing else in the program
// knows which one runs. Every call but the time of day has a body that does nothing (the steady
// clock is the machine's own), so a host states only what it does differently.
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
  virtual void Present(const Frame& /*frame*/) {}

  // Between two program steps: move whatever input has already arrived into keys (F10 and a
  // closed window included). Never blocks; a host without live input does nothing here.
  virtual void PumpEvents(KeyQueue& /*keys*/) {}

  // The program asks for a key and none is queued: gather input now, without blocking.
  // The headless host runs its script here.
  virtual void RequestKeys(KeyQueue& /*keys*/) {}

  // The program waits for a key and none is queued: sleep until input may have arrived.
  virtual void WaitForInput(KeyQueue& /*keys*/) {}

  // A pause in the program's own pacing (the palette rotation); takes no time headless.
  virtual void Pause(std::chrono::milliseconds /*duration*/) {}

  virtual void Bell() {}

  // The local time of day in hundredths of a second since midnight, 0..8639999.
  virtual int HundredthsSinceMidnight() = 0;

  // The host's own steady clock, for pacing presents; never the program's time of day.
  virtual std::chrono::steady_clock::time_point SteadyNow() {
    return std::chrono::steady_clock::now();
  }
};

}  // namespace dotveil
