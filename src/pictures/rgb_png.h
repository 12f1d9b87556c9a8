// A true-colour picture written as an 8-bit RGB PNG, replacing the file only when complete.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "sirds/rgb_picture.h"

namespace dotveil {

// The PNG file's bytes: rgb holds width_px x height_px pixels of red, green and blue bytes, row
// by row, and the resolution chunk says dpi when given. Throws std::runtime_error on failure.
std::vector<std::uint8_t> EncodeRgbPng(int width_px, int height_px,
                                       std::span<const std::uint8_t> rgb,
                                       std::optional<double> dpi = std::nullopt);
// The same written to path. Throws std::runtime_error on failure.
void WriteRgbPng(int width_px, int height_px, std::span<const std::uint8_t> rgb,
                 const std::filesystem::path& path, std::optional<double> dpi = std::nullopt);
// The same for a picture held as pixels.
void WriteRgbPng(const RgbPicture& picture, const std::filesystem::path& path,
                 std::optional<double> dpi = std::nullopt);

}  // namespace dotveil
