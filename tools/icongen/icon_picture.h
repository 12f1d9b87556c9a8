// The program's icon: the title picture's look in a square, the initial "D" in the title's
// yellow-to-red lettering with its black shadow, over the title's blue sky, drawn with the
// program's own device layer and glyphs.
#pragma once

#include <cstdint>
#include <vector>

#include "device/device.h"
#include "device/screen_types.h"

namespace dotveil::icongen {

// The icon at its drawn size: colour numbers, row by row, and the palette they index.
struct IconPicture {
  int size_px = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<Rgb6> palette;
};

inline constexpr int kIconSizePx = 16;

// Draws the icon on the device's 320 x 200 screen and reads it back.
IconPicture DrawIcon(Device& device);

// The picture enlarged by a whole factor, each pixel a square of factor x factor.
IconPicture Enlarged(const IconPicture& icon, int factor);

}  // namespace dotveil::icongen
