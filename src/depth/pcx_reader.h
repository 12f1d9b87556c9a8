// Draws a PCX depth picture on the 320 x 200 screen: its run-coded bytes decoded as depth levels
// shown through the depth ramp; no header check, bytes past the file's end read as 0.
#pragma once

#include <string_view>

#include "depth/depth_picture.h"
#include "device/device.h"
#include "device/file_io.h"

namespace dotveil {

inline constexpr int kPcxHeaderBytes = 128;
// The highest depth a run draws: a run's value above it is drawn as it.
inline constexpr int kHighestPcxRunValue = 15;

// The decoding of the pixel bytes after the header, row by row for the 200 rows of 320 pixels,
// each row from x = 0 until x has passed its end. next_byte() gives the next byte (0 past the
// end of the file). For a run byte (both top bits set; its count in the low six bits) and its
// value byte, and for a single pixel byte, pixels(y, x, count, drawn, value, is_run) is called:
// count pixels from x on, of which the drawn ones lie within the row (a run reaching past the
// row's end is cut there), value as the file has it.
template <typename NextByte, typename Pixels>
void DecodePcxPixels(NextByte&& next_byte, Pixels&& pixels) {
  constexpr int kRunMarker = 0xC0;
  constexpr int kRunCountMask = 0x3F;
  for (int y = 0; y < kPictureRows; ++y) {
    int x = 0;
    while (x < kPlaneColumns) {
      const int b = next_byte();
      if ((b & kRunMarker) == kRunMarker) {
        const int count = b & kRunCountMask;
        const int value = next_byte();
        const int drawn = x + count < kPlaneColumns ? count : kPlaneColumns - x;
        pixels(y, x, count, drawn, value, true);
        x += count;
      } else {
        pixels(y, x, 1, 1, b, false);
        ++x;
      }
    }
  }
}

void ShowPcxPicture(Device& device, std::string_view file_name);
// The same for a picture already open for reading, read where it is.
void ShowPcxPicture(Device& device, file_io::UniqueFd picture);

}  // namespace dotveil
