// Reads a PNG back as it is stored, for checking what the picture writer wrote: the header
// fields, the palette entries and the raw colour numbers, with no conversion.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dotveil::testing {

struct PngColour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const PngColour&, const PngColour&) = default;
};

struct StoredPng {
  int width_px = 0;
  int height_px = 0;
  int bit_depth = 0;
  int colour_type = 0;
  std::vector<PngColour> palette;
  std::vector<std::uint8_t> pixels;  // one byte per pixel (8-bit images)
};

// nullopt with the reason in error when the file is missing or not a PNG.
std::optional<StoredPng> ReadStoredPng(const std::filesystem::path& path, std::string& error);

}  // namespace dotveil::testing
