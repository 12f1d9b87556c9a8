/*
 * Manages the windows of an X display from a background thread. The constructor claims the root
 * window, publishes the properties of a full-screen capable window manager and then starts Run,
 * which passes each event to Handle; full-screen requests go on to SetFullScreen. Once the thread
 * runs, display_ and windowed_geometry_ are its own, without a lock, until the destructor has
 * joined it. RequestClose stands apart and uses a connection of its own, so it can be called while
 * the thread is at work.
 */
#include "window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <stdexcept>
#include <string>

namespace dotveil::testing {

namespace {

// Bounds how long an idle Run takes to notice stop_, and so how long the destructor waits.
constexpr int kPollMs = 20;

// Set by the error handler; a window that went away between two requests is no fault here.
std::atomic<bool> redirect_refused{false};

// Xlib's default handler would end the process on an error, so this one returns and keeps just the
// one kind the constructor asks about. Xlib ignores the returned value.
int NoteError(Display*, XErrorEvent* error) {
  if (error->error_code == BadAccess) redirect_refused = true;
  return 0;
}

// The first data value of a _NET_WM_STATE message. SetFullScreen treats a value other than these
// two as a toggle.
constexpr long kStateRemove = 0;
constexpr long kStateAdd = 1;

}  // namespace

WindowManager::WindowManager() {
  display_ = XOpenDisplay(nullptr);
  if (!display_) throw std::runtime_error("cannot open the X display");
  XSetErrorHandler(NoteError);
  root_ = DefaultRootWindow(display_);
  // The flag outlives a single WindowManager, so a refusal noted for an earlier one is cleared
  // before this one asks.
  redirect_refused = false;
  // X lets one client at a time select SubstructureRedirectMask on a root window; a second one
  // gets BadAccess.
  XSelectInput(display_, root_, SubstructureRedirectMask | SubstructureNotifyMask);
  // Requests are buffered and their errors arrive later. This round trip brings a refusal to
  // NoteError before the flag is read.
  XSync(display_, False);
  if (redirect_refused) {
    XCloseDisplay(display_);
    throw std::runtime_error("another window manager runs on this display");
  }
  // The marks by which programs recognise a window manager that knows the full-screen state.
  net_wm_state_ = XInternAtom(display_, "_NET_WM_STATE", False);
  net_wm_state_fullscreen_ = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
  const Atom supporting = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom wm_name = XInternAtom(display_, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  // Never mapped: the window exists to carry the properties that identify the window manager.
  check_window_ = XCreateSimpleWindow(display_, root_, -10, -10, 1, 1, 0, 0, 0);
  Window check = check_window_;
  XChangeProperty(display_, check_window_, supporting, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&check), 1);
  const std::string name = "dotveil-test-wm";
  XChangeProperty(display_, check_window_, wm_name, utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(name.data()),
                  static_cast<int>(name.size()));
  // The root names the check window, and the check window names itself. A client that follows the
  // first and finds the second knows that the mark was not left behind by a window manager that
  // has ended.
  XChangeProperty(display_, root_, supporting, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&check), 1);
  // The count of 4 passed below has to follow the length of this array.
  Atom supported[] = {net_wm_state_, net_wm_state_fullscreen_, supporting, wm_name};
  XChangeProperty(display_, root_, XInternAtom(display_, "_NET_SUPPORTED", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(supported), 4);
  XSync(display_, False);
  // Started last, when the members that the thread reads are set and the constructor has no more
  // Xlib calls to make on this connection.
  thread_ = std::thread([this] { Run(); });
}

WindowManager::~WindowManager() {
  // The thread has to be joined before the connection is used or closed here, since Run may still
  // be inside an Xlib call.
  stop_ = true;
  thread_.join();
  XDestroyWindow(display_, check_window_);
  XCloseDisplay(display_);
}

void WindowManager::Run() {
  while (!stop_) {
    // The queue is emptied before the wait, because Xlib may already hold events that it has read
    // from the socket, and poll would not report those.
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      Handle(event);
    }
    XFlush(display_);
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    // Returns when the server sends something or after kPollMs. The result does not matter, as
    // both ways lead back to stop_ and XPending.
    poll(&connection, 1, kPollMs);
  }
}

// With redirection on, the server passes map and configure requests for top-level windows here and
// does not carry them out, so a request left unanswered would leave the window unmapped or
// unmoved.
void WindowManager::Handle(const XEvent& event) {
  switch (event.type) {
    case MapRequest:
      // The keyboard focus stays with the pointer: then xdotool sends its keys to the window as
      // events of their own, and never leaves a key held down on the server when the program
      // ends on that key (the next window would find it pressed).
      XMapWindow(display_, event.xmaprequest.window);
      break;
    case ConfigureRequest: {
      const XConfigureRequestEvent& request = event.xconfigurerequest;
      // The fields can be copied without a look at which were set: value_mask tells the server
      // which of them count.
      XWindowChanges changes{};
      changes.x = request.x;
      changes.y = request.y;
      changes.width = request.width;
      changes.height = request.height;
      changes.border_width = request.border_width;
      changes.sibling = request.above;
      changes.stack_mode = request.detail;
      XConfigureWindow(display_, request.window, static_cast<unsigned>(request.value_mask),
                       &changes);
      break;
    }
    case ClientMessage:
      // One message can change two properties, so the full-screen atom may stand in either place.
      if (event.xclient.message_type == net_wm_state_ &&
          (static_cast<unsigned long>(event.xclient.data.l[1]) == net_wm_state_fullscreen_ ||
           static_cast<unsigned long>(event.xclient.data.l[2]) == net_wm_state_fullscreen_))
        SetFullScreen(event.xclient.window, event.xclient.data.l[0]);
      break;
    case DestroyNotify:
      // A later window may get the same id, and an entry left here would make it count as full
      // screen already.
      windowed_geometry_.erase(event.xdestroywindow.window);
      break;
    default:
      break;
  }
}

// An entry in windowed_geometry_ is what marks a window as full screen. Action 2 on a window
// without an entry therefore makes it full screen, and the same action again restores it.
void WindowManager::SetFullScreen(unsigned long window, long action) {
  const bool full_now = windowed_geometry_.contains(window);
  const bool want_full = action == kStateAdd ? true : action == kStateRemove ? false : !full_now;
  // A repeated add must stop here, or the full-screen size would overwrite the saved windowed
  // geometry.
  if (want_full == full_now) return;
  if (want_full) {
    Window ignored_root = 0;
    Geometry geometry;
    unsigned border = 0;
    unsigned depth = 0;
    // Fails when the window has gone; nothing is then recorded for it.
    if (!XGetGeometry(display_, window, &ignored_root, &geometry.x, &geometry.y, &geometry.width,
                      &geometry.height, &border, &depth))
      return;
    windowed_geometry_[window] = geometry;
    const int screen = DefaultScreen(display_);
    XMoveResizeWindow(display_, window, 0, 0, static_cast<unsigned>(DisplayWidth(display_, screen)),
                      static_cast<unsigned>(DisplayHeight(display_, screen)));
    Atom state = net_wm_state_fullscreen_;
    XChangeProperty(display_, window, net_wm_state_, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&state), 1);
  } else {
    const Geometry geometry = windowed_geometry_[window];
    windowed_geometry_.erase(window);
    XMoveResizeWindow(display_, window, geometry.x, geometry.y, geometry.width, geometry.height);
    // No elements: the property stays, but names no state.
    XChangeProperty(display_, window, net_wm_state_, XA_ATOM, 32, PropModeReplace, nullptr, 0);
  }
}

void WindowManager::RequestClose(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) throw std::runtime_error("cannot open the X display");
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server sends the event to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
}

}  // namespace dotveil::testing
