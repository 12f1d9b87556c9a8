#include "hosts/sdl/sdl_host.h"

#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "device/local_clock.h"
#include "hosts/common/terminal_text.h"
#include "hosts/sdl/ending_signals.h"
#include "hosts/sdl/sdl_bell.h"
#include "hosts/sdl/sdl_error.h"
#include "hosts/sdl/sdl_keys.h"
#include "hosts/sdl/sdl_window.h"

namespace dotveil {

namespace {

// The longest sleep while waiting for a key, so that the program is never far from its turn.
constexpr Uint32 kWaitSliceMs = 100;
// A program ended by signal N exits with 128 + N, as a shell reports it.
constexpr int kSignalStatusBase = 128;

}  // namespace

SdlVideo::SdlVideo() {
  // The host watches the ending signals itself (see ending_signals.h): SDL would turn them into
  // a quit event that looks like the user closing the window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw SdlError("cannot start the display");
}

SdlVideo::~SdlVideo() { SDL_Quit(); }

SdlHost::SdlHost() : window_(std::make_unique<SdlWindow>()), bell_(std::make_unique<SdlBell>()) {
  SDL_StartTextInput();
}

SdlHost::~SdlHost() = default;

void SdlHost::Present(const Frame& frame) {
  shown_.Keep(frame);
  window_->Show(frame);
  present_stats_.CountPresent();
}

void SdlHost::SaveShownPicture() {
  if (shown_.empty()) return;
  try {
    const std::string name = SaveScreenPicture(shown_.view(), std::filesystem::current_path());
    std::cout << "dotveil: saved the screen as " << name << '\n' << std::flush;
  } catch (const std::runtime_error& failure) {  // a file system error among them
    std::cerr << "dotveil: cannot save the screen: " << ForTerminal(failure.what()) << '\n'
              << std::flush;
  }
}

void SdlHost::PumpEvents(KeyQueue& keys) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event, keys);
  if (outside_end_) return;
  if (const std::optional<int> signal_number = PendingEndingSignal()) {
    outside_end_ =
        OutsideEnd{DescribeEndingSignal(*signal_number), kSignalStatusBase + *signal_number};
    keys.RequestQuit();
  }
}

void SdlHost::WaitForInput(KeyQueue& keys) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(kWaitSliceMs))) Handle(event, keys);
  PumpEvents(keys);
}

void SdlHost::Pause(std::chrono::milliseconds duration) {
  // Events wait in SDL's queue meanwhile; the next look at the keyboard takes them.
  if (duration.count() > 0) SDL_Delay(static_cast<Uint32>(duration.count()));
}

void SdlHost::Bell() { bell_->Ring(); }

int SdlHost::HundredthsSinceMidnight() { return LocalHundredthsSinceMidnight(); }

void SdlHost::Handle(const SDL_Event& event, KeyQueue& keys) {
  switch (event.type) {
    case SDL_QUIT:
      // After the user closed the window, the quit event that follows; without that, the
      // desktop (or another program) ends the session.
      if (!window_closed_ && !outside_end_)
        outside_end_ = OutsideEnd{"the desktop asked the program to end", 1};
      keys.RequestQuit();
      break;
    case SDL_KEYDOWN:
      if (IsFullScreenToggle(event.key.keysym)) {
        if (!event.key.repeat) window_->ToggleFullScreen();
      } else if (IsScreenPictureKey(event.key.keysym)) {
        // Taken out of the key stream like F10: the program never sees it, and no bell.
        if (!event.key.repeat) SaveShownPicture();
      } else if (const std::optional<Key> key = KeyFromKeyDown(event.key.keysym)) {
        keys.Push(*key);
      }
      break;
    case SDL_TEXTINPUT:
      for (char character : TextInputKeys(event.text.text)) keys.Push(CharKey(character));
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        window_closed_ = true;
        keys.RequestQuit();
      }
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_RESTORED)
        window_->Redraw();
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      window_->RestoreTexture();
      break;
    default:
      break;
  }
}

}  // namespace dotveil
