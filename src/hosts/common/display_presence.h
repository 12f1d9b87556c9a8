// Whether the window program has a display to show its window on, judged from the environment
// before any window is tried: without a video driver named in SDL_VIDEODRIVER, SDL looks for the
// desktop's display (DISPLAY for X11, WAYLAND_DISPLAY for Wayland), and where neither is there it
// may settle on a driver that shows nothing, leaving the program running unseen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dotveil {

// The variables that decide it, as getenv gives them (null when unset).
struct DisplayEnvironment {
  const char* video_driver = nullptr;     // SDL_VIDEODRIVER
  const char* x11_display = nullptr;      // DISPLAY
  const char* wayland_display = nullptr;  // WAYLAND_DISPLAY
};

DisplayEnvironment CurrentDisplayEnvironment();

// nullopt when the window can be tried: a video driver is named, or a display is. Otherwise the
// one line, under the program's name, to end with: what is missing and what runs without it.
// An empty variable counts as unset, as SDL takes it.
std::optional<std::string> MissingDisplayLine(const DisplayEnvironment& environment,
                                              std::string_view program);

}  // namespace dotveil
