// A studio picture saved as the page shows it: an 8-bit RGB PNG written by the project's PNG
// writer, with the picture's dots per inch in its resolution chunk (pHYs), so that it prints at
// the size its eye separation was drawn for.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/studio/studio_picture.h"
#include "pictures/png_resolution.h"

namespace dotveil {

// The PNG file's bytes. Throws std::runtime_error when it cannot be made.
std::vector<std::uint8_t> EncodeStudioPng(const StudioPicture& picture, double dpi);

}  // namespace dotveil
