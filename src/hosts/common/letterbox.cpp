#include "hosts/common/letterbox.h"

#include <algorithm>

namespace dotveil {

DisplaySize UnitDisplaySize(int picture_width_px) {
  const int width = std::max(picture_width_px, 4);
  // Keep the width a multiple of 4 so that the height is exact.
  const int unit_width = width - width % 4;
  return {unit_width, unit_width / 4 * 3};
}

PixelRect LetterboxRect(int output_width_px, int output_height_px, int picture_width_px) {
  if (output_width_px <= 0 || output_height_px <= 0) return {};
  const DisplaySize unit = UnitDisplaySize(picture_width_px);
  const int scale = std::min(output_width_px / unit.width_px, output_height_px / unit.height_px);
  int width = 0;
  int height = 0;
  if (scale >= 1) {
    width = unit.width_px * scale;
    height = unit.height_px * scale;
  } else {
    // Smaller than the picture: the largest 4:3 rectangle, in whole steps of 4 x 3.
    const int steps = std::min(output_width_px / 4, output_height_px / 3);
    width = steps * 4;
    height = steps * 3;
  }
  return {(output_width_px - width) / 2, (output_height_px - height) / 2, width, height};
}

}  // namespace dotveil
