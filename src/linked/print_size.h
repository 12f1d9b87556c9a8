// A print's size, such as 20x15cm, as the picture's size in pixels at a number of dots per inch:
// each side round(length x dpi), its length in inches. A print too large to draw is refused with
// the largest print of its shape, in its unit, that can be drawn at that dpi. A picture's size, so
// given or in pixels, is the whole picture, a guides' band included.
#pragma once

#include <optional>
#include <string>

#include "sirds/picture_size.h"

namespace dotveil {

struct PrintSize {
  std::optional<PictureSize> size;  // none: refused
  std::string refusal;              // why, for --print; empty when the size is given
};

// text: WIDTHxHEIGHT followed by mm, cm or in, each length a positive decimal number.
PrintSize PrintSizeOf(const std::string& text, double dpi);

// The stereogram's size within a picture of this size: all of it, or with guides what the guides'
// band leaves below it; refused when the band leaves nothing.
PrintSize StereogramWithin(PictureSize picture, bool guides);

}  // namespace dotveil
