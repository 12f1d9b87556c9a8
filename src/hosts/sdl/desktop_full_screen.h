// Whether the desktop puts a window in full screen when SDL asks it to. On X11 that is the
// window manager's job; without one (a bare X server, a kiosk) the request goes unanswered and
// SDL would go on drawing for a size the window never got.
#pragma once

struct SDL_Window;

namespace dotveil {

// True unless the window is on an X server with no window manager that announces full-screen
// windows (_NET_WM_STATE_FULLSCREEN through a live _NET_SUPPORTING_WM_CHECK window).
bool DesktopMakesFullScreen(SDL_Window* window);

}  // namespace dotveil
