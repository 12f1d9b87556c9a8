/*
 * Reads single pixels of a window over an X connection that is opened once and kept for the life
 * of the object, so repeated reads do not reconnect.
 */
#include "window_pixel_probe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>

namespace dotveil::testing {

WindowPixelProbe::WindowPixelProbe() : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("cannot open the X display");
}

WindowPixelProbe::~WindowPixelProbe() { XCloseDisplay(display_); }

std::optional<PngColour> WindowPixelProbe::Read(unsigned long window, int x, int y) {
  // Fetches a 1 x 1 image, so its one pixel is at (0, 0) whatever x and y are.
  XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  // The tests' server has a 24-bit true-colour visual: 8 bits a channel, red highest.
  const PngColour colour{static_cast<std::uint8_t>(pixel >> 16 & 0xff),
                         static_cast<std::uint8_t>(pixel >> 8 & 0xff),
                         static_cast<std::uint8_t>(pixel & 0xff)};
  // XGetImage leaves the image to its caller to free.
  XDestroyImage(image);
  return colour;
}

}  // namespace dotveil::testing
