// The window host: the screen in a resizable window, keys from the keyboard, the bell as a
// tone, the real local time.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "device/host.h"
#include "hosts/sdl/present_stats.h"
#include "hosts/sdl/screen_picture.h"

union SDL_Event;

namespace dotveil {

class SdlBell;
class SdlWindow;

// SDL's video and events, started for the host's lifetime.
struct SdlVideo {
  SdlVideo();  // throws SdlError
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

class SdlHost : public Host {
 public:
  SdlHost();  // starts SDL and opens the window; throws SdlError
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  void Present(const Frame& frame) override;
  void PumpEvents(KeyQueue& keys) override;
  void RequestKeys(KeyQueue& keys) override { PumpEvents(keys); }
  void WaitForInput(KeyQueue& keys) override;
  void Pause(std::chrono::milliseconds duration) override;
  void Bell() override;
  int HundredthsSinceMidnight() override;

  // The user closed the window.
  bool window_closed() const { return window_closed_; }

  // Why the program was told to end when it was not the user (a signal, the desktop ending the
  // session), with the exit status that says so; nullopt when it was the user or nobody.
  struct OutsideEnd {
    std::string reason;
    int exit_status = 1;
  };
  const std::optional<OutsideEnd>& outside_end() const { return outside_end_; }

 private:
  void Handle(const SDL_Event& event, KeyQueue& keys);
  // Print Screen: the picture on show saved as the next DOTVnnnn.PNG in the current directory.
  void SaveShownPicture();

  SdlVideo video_;  // first in, last out: the window and bell need SDL running
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<SdlBell> bell_;
  // The last picture shown, so that Print Screen saves what the user saw even while the
  // program goes on drawing.
  FrameCopy shown_;
  PresentStats present_stats_;
  bool window_closed_ = false;
  std::optional<OutsideEnd> outside_end_;
};

}  // namespace dotveil
