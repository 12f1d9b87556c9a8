// A small window manager for the tests' X server. A bare X server has none, and then nobody
// answers the requests that a desktop answers: going full screen, or closing a window from its
// title bar. This one maps and places windows as they ask, puts a window in and out of the
// full-screen state on request, and closes a window the way a close button does, by sending it
// WM_DELETE_WINDOW.
#pragma once

#include <atomic>
#include <map>
#include <thread>

// Xlib's types, without its macros in every test file.
struct _XDisplay;
union _XEvent;

namespace dotveil::testing {

class WindowManager {
 public:
  // Connects to $DISPLAY and takes over the management of its windows. Throws
  // std::runtime_error when there is no display or another window manager runs there.
  WindowManager();
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // Asks the window to close, as the close button of its title bar does.
  static void RequestClose(unsigned long window);

 private:
  struct Geometry {
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
  };

  void Run();
  void Handle(const _XEvent& event);
  void SetFullScreen(unsigned long window, long action);

  _XDisplay* display_ = nullptr;
  unsigned long root_ = 0;
  unsigned long check_window_ = 0;
  unsigned long net_wm_state_ = 0;
  unsigned long net_wm_state_fullscreen_ = 0;
  std::map<unsigned long, Geometry> windowed_geometry_;  // of the windows now full screen
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace dotveil::testing
