// Where the screen picture goes in a window: the largest exact 4:3 rectangle that fits, at a
// whole multiple of the mode's size when one fits, centred with black borders around it.
#pragma once

namespace dotveil {

struct PixelRect {
  int x = 0;
  int y = 0;
  int width_px = 0;
  int height_px = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The 4:3 size at which a picture of this size is shown at scale 1: its width, and three
// quarters of it as height (the 320 x 200 screen and the 640 x 400 text picture have tall
// pixels, as on the display they were made for).
struct DisplaySize {
  int width_px = 0;
  int height_px = 0;
};
DisplaySize UnitDisplaySize(int picture_width_px);

// The rectangle inside an output of the given size (in pixels, not points) for a picture of the
// given width.
PixelRect LetterboxRect(int output_width_px, int output_height_px, int picture_width_px);

}  // namespace dotveil
