// A Netpbm picture (PPM in colour, PGM in grey; binary P6 and P5, plain P3 and P2; 8 or 16 bits,
// any largest sample) read as a texture's true colour, within the window at its top left. Every
// sample is read, so that a short or broken file is refused; only the window's pixels are kept.
#pragma once

#include <filesystem>

#include "sirds/picture_size.h"
#include "sirds/rgb_picture.h"

namespace dotveil {

// Throws InputError with the reason when the file cannot be read as such a picture, or holds
// more than kMaxPngPictureBytes pixels.
RgbPicture ReadPnmTexture(const std::filesystem::path& path, const PictureSize& window);

}  // namespace dotveil
