/*
 * Splices a pHYs chunk into a finished PNG held in memory, leaving its other bytes as they were.
 * AddResolutionChunk first checks for the header chunk, then has ResolutionChunk lay out the new
 * one from the PixelsPerMetre value, and inserts it at a fixed offset, so nothing is decoded or
 * compressed again.
 */
#include "pictures/png_resolution.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace dotveil {

namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr std::size_t kSignatureBytes = 8;
// The header chunk: length, type, 13 bytes of data, CRC.
constexpr std::size_t kHeaderChunkBytes = 4 + 4 + 13 + 4;
constexpr std::string_view kHeaderType = "IHDR";
constexpr std::string_view kResolutionType = "pHYs";
constexpr std::uint32_t kResolutionDataBytes = 9;
constexpr std::uint8_t kUnitMetre = 1;

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  // Highest byte first, as PNG stores its integers: 2835 goes out as 00 00 0B 13.
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::vector<std::uint8_t> ResolutionChunk(std::uint32_t pixels_per_metre) {
  std::vector<std::uint8_t> chunk;
  // The length counts the 9 data bytes alone; with length, type and CRC the chunk takes 21.
  PutBigEndian(chunk, kResolutionDataBytes);
  chunk.insert(chunk.end(), kResolutionType.begin(), kResolutionType.end());
  PutBigEndian(chunk, pixels_per_metre);
  PutBigEndian(chunk, pixels_per_metre);
  chunk.push_back(kUnitMetre);
  // The CRC covers the type and the data.
  const uLong crc = crc32(0L, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
  PutBigEndian(chunk, static_cast<std::uint32_t>(crc));
  return chunk;
}

}  // namespace

// For example 300 dpi / 0.0254 = 11811.02, stored as 11811.
std::uint32_t PixelsPerMetre(double dpi) {
  return static_cast<std::uint32_t>(std::lround(dpi / kMetresPerInch));
}

void AddResolutionChunk(std::vector<std::uint8_t>& png_file, double dpi) {
  const auto type_at = png_file.begin() + static_cast<std::ptrdiff_t>(kSignatureBytes + 4);
  if (png_file.size() < kSignatureBytes + kHeaderChunkBytes ||
      !std::equal(kHeaderType.begin(), kHeaderType.end(), type_at))
    throw std::runtime_error("the picture could not be encoded as a PNG");
  const std::vector<std::uint8_t> chunk = ResolutionChunk(PixelsPerMetre(dpi));
  // The header chunk has a fixed length, so it ends at byte 8 + 25 = 33; PNG requires pHYs to
  // stand before the first IDAT.
  png_file.insert(
      png_file.begin() + static_cast<std::ptrdiff_t>(kSignatureBytes + kHeaderChunkBytes),
      chunk.begin(), chunk.end());
}

}  // namespace dotveil
