// A texture for the linked drawing's free pixels: a PNG, a JPEG or a PPM or PGM picture (told by
// its first bytes), read as true colour (grey as grey, a palette picture through its palette,
// 16-bit samples to 8 bits, alpha ignored). The texture
// is tiled over the picture from its top left corner, pixel (x, y) at (x mod w, y mod h), so of a
// texture larger than the picture only the window of the picture's size at its top left is used,
// and only that is kept.
#pragma once

#include <filesystem>
#include <limits>

#include "sirds/picture_size.h"
#include "sirds/rgb_picture.h"

namespace dotveil {

// The texture's pixels within the window at its top left (all of it when it is smaller). Throws
// InputError with the reason when the file cannot be read as any of them.
RgbPicture ReadTexture(const std::filesystem::path& path,
                       const PictureSize& window = {std::numeric_limits<int>::max(),
                                                    std::numeric_limits<int>::max()});

}  // namespace dotveil
