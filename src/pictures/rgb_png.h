// A true-colour picture written as an 8-bit RGB PNG, replacing the file only when complete.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "sirds/rgb_picture.h"

namespace dotveil {

// rgb holds width_px x height_px pixels of red, green and blue bytes, row by row. Throws
// std::runtime_error on failure.
void WriteRgbPng(int width_px, int height_px, std::span<const std::uint8_t> rgb,
                 const std::filesystem::path& path);
// The same for a picture held as pixels.
void WriteRgbPng(const RgbPicture& picture, const std::filesystem::path& path);

}  // namespace dotveil
