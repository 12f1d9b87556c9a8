// The resolution of a PNG picture, its dots per inch, as its pHYs chunk stores it: pixels per
// metre, the same across and down, so that the picture prints at the size it was drawn for.
#pragma once

#include <cstdint>
#include <vector>

namespace dotveil {

// Pixels per metre, the chunk's unit, for dots per inch: rounded.
std::uint32_t PixelsPerMetre(double dpi);

// Puts the resolution chunk into the bytes of a PNG file, right after its header chunk, before
// the picture's data. Throws std::runtime_error when the bytes hold no PNG header.
void AddResolutionChunk(std::vector<std::uint8_t>& png_file, double dpi);

}  // namespace dotveil
