#include "hosts/sdl/desktop_full_screen.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <vector>

namespace dotveil {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// A window that went away between two requests is an X error; here it only means "no".
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The 32-bit items of a property of a window, none when it has no such property.
std::vector<unsigned long> PropertyItems(Display* display, Window window, Atom property,
                                         Atom type) {
  Atom actual_type = None;
  int actual_format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actual_type,
                         &actual_format, &count, &remaining, &data) == Success &&
      data && actual_type == type && actual_format == 32) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data) XFree(data);
  return items;
}

bool WindowManagerMakesFullScreen(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
  const Atom full_screen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  if (check == None || supported == None || full_screen == None) return false;
  const Window root = DefaultRootWindow(display);
  XSync(display, False);
  int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(IgnoreXError);
  // The manager's check window names itself: a property left behind by a manager that has
  // ended names a window that is gone.
  const std::vector<unsigned long> manager = PropertyItems(display, root, check, XA_WINDOW);
  bool alive = false;
  if (!manager.empty()) {
    const std::vector<unsigned long> itself =
        PropertyItems(display, static_cast<Window>(manager.front()), check, XA_WINDOW);
    alive = !itself.empty() && itself.front() == manager.front();
  }
  XSync(display, False);
  XSetErrorHandler(previous);
  if (!alive) return false;
  for (unsigned long atom : PropertyItems(display, root, supported, XA_ATOM))
    if (atom == full_screen) return true;
  return false;
}

}  // namespace
#endif

bool DesktopMakesFullScreen(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    return WindowManagerMakesFullScreen(info.info.x11.display);
#else
  (void)window;
#endif
  return true;
}

}  // namespace dotveil
