// The size of a picture drawn, in pixels: given on the command line, read from a map's header,
// or the size a field is scaled to.
#pragma once

namespace dotveil {

struct PictureSize {
  int width_px = 0;
  int height_px = 0;
  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

}  // namespace dotveil
