// A texture for the linked drawing's free pixels: any PNG, read as true colour (grey as grey,
// a palette picture through its palette, 16-bit samples to 8 bits, alpha ignored).
#pragma once

#include <filesystem>

#include "hosts/batch/linked_render.h"

namespace dotveil {

// Throws InputError with the reason when the file cannot be read as a PNG.
RgbPicture ReadTexture(const std::filesystem::path& path);

}  // namespace dotveil
