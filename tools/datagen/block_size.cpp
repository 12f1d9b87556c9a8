// The size of a block image as the device lays it out.
#include "pictures.h"

namespace dotveil::datagen {

std::size_t BlockImageBytes(int width_px, int height_px, bool sixteen_colours) {
  const int planes = sixteen_colours ? 4 : 1;
  const int row_bytes = sixteen_colours ? (width_px + 7) / 8 : width_px;
  return static_cast<std::size_t>(4 + height_px * planes * row_bytes);
}

}  // namespace dotveil::datagen
