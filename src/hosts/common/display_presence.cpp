/*
 * Collects the three variables through getenv and decides between trying a window and returning
 * one line of explanation.
 */
#include "hosts/common/display_presence.h"

#include <cstdlib>

namespace dotveil {

namespace {

// Null and empty both count as unset, so "DISPLAY=" with nothing after it still leads to the
// message when the other two are missing.
bool IsSet(const char* value) { return value && *value; }

}  // namespace

DisplayEnvironment CurrentDisplayEnvironment() {
  return {std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")};
}

std::optional<std::string> MissingDisplayLine(const DisplayEnvironment& environment,
                                              std::string_view program) {
  if (IsSet(environment.video_driver) || IsSet(environment.x11_display) ||
      IsSet(environment.wayland_display))
    return std::nullopt;
  return std::string(program) +
         ": no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
         "dotveil-headless runs without one, and so does the web page (see the README or "
         "dotveil(6))";
}

}  // namespace dotveil
