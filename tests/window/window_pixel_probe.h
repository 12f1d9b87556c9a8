// One pixel of a window read straight from the X server, for timing how soon a key changes the
// picture: a capture of the whole window takes longer than the program needs to redraw.
#pragma once

#include <optional>

#include "hosts/png_reader.h"

struct _XDisplay;

namespace dotveil::testing {

class WindowPixelProbe {
 public:
  WindowPixelProbe();  // connects to $DISPLAY; throws std::runtime_error
  ~WindowPixelProbe();
  WindowPixelProbe(const WindowPixelProbe&) = delete;
  WindowPixelProbe& operator=(const WindowPixelProbe&) = delete;

  // The colour of window pixel (x, y), or nullopt when it cannot be read.
  std::optional<PngColour> Read(unsigned long window, int x, int y);

 private:
  _XDisplay* display_ = nullptr;
};

}  // namespace dotveil::testing
