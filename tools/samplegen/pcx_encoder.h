// Writes a 320 x 200 depth picture as a PCX file the program imports: the 128-byte header of a
// one-plane picture of 8 bits per pixel, run-coded rows, and the 256-colour palette at the end
// (the depth ramp, for other picture viewers; the program itself never reads it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "depth_picture.h"

namespace dotveil::samplegen {

namespace pcx {
inline constexpr std::size_t kHeaderBytes = 128;
inline constexpr std::uint8_t kManufacturer = 10;
inline constexpr std::uint8_t kVersion = 5;
inline constexpr std::uint8_t kRunLengthEncoding = 1;
inline constexpr std::uint8_t kBitsPerPixel = 8;
inline constexpr std::uint8_t kPlanes = 1;
inline constexpr std::uint16_t kColourPalette = 1;
inline constexpr std::uint16_t kDotsPerInch = 72;
inline constexpr std::uint8_t kRunMarker = 0xC0;  // both top bits: a run, count in the low six
inline constexpr int kLongestRun = 63;
inline constexpr std::uint8_t kPaletteMarker = 12;
inline constexpr int kPaletteEntries = 256;
}  // namespace pcx

namespace detail {

inline void PutWord(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline std::vector<std::uint8_t> Header() {
  std::vector<std::uint8_t> bytes(pcx::kHeaderBytes, 0);
  bytes[0] = pcx::kManufacturer;
  bytes[1] = pcx::kVersion;
  bytes[2] = pcx::kRunLengthEncoding;
  bytes[3] = pcx::kBitsPerPixel;
  PutWord(bytes, 8, kPictureWidth - 1);  // window: 0, 0 to width - 1, height - 1
  PutWord(bytes, 10, kPictureHeight - 1);
  PutWord(bytes, 12, pcx::kDotsPerInch);
  PutWord(bytes, 14, pcx::kDotsPerInch);
  bytes[65] = pcx::kPlanes;
  PutWord(bytes, 66, kPictureWidth);  // bytes per line: one byte per pixel, an even count
  PutWord(bytes, 68, pcx::kColourPalette);
  return bytes;
}

// One row as runs of equal bytes, never running past the row's end. A single byte that looks
// like a run marker must itself be written as a run of one.
inline void EncodeRow(const DepthPicture& picture, int y, std::vector<std::uint8_t>& bytes) {
  int x = 0;
  while (x < kPictureWidth) {
    const std::uint8_t value = picture.at(x, y);
    int run = 1;
    while (x + run < kPictureWidth && run < pcx::kLongestRun && picture.at(x + run, y) == value)
      ++run;
    if (run > 1 || (value & pcx::kRunMarker) == pcx::kRunMarker) {
      bytes.push_back(static_cast<std::uint8_t>(pcx::kRunMarker | run));
      bytes.push_back(value);
    } else {
      bytes.push_back(value);
    }
    x += run;
  }
}

// Level k as the program shows it, red and green 4k on the 0..63 scale, widened to 0..255.
inline void AppendRampPalette(std::vector<std::uint8_t>& bytes) {
  bytes.push_back(pcx::kPaletteMarker);
  for (int k = 0; k < pcx::kPaletteEntries; ++k) {
    const int level = k < kDepthLevels ? 4 * k : 0;
    const auto wide = static_cast<std::uint8_t>((level * 255 + 31) / 63);
    bytes.push_back(wide);
    bytes.push_back(wide);
    bytes.push_back(0);
  }
}

}  // namespace detail

inline std::vector<std::uint8_t> EncodePcx(const DepthPicture& picture) {
  std::vector<std::uint8_t> bytes = detail::Header();
  for (int y = 0; y < kPictureHeight; ++y) detail::EncodeRow(picture, y, bytes);
  detail::AppendRampPalette(bytes);
  return bytes;
}

}  // namespace dotveil::samplegen
