#include "pictures/depth_pcx.h"

#include <algorithm>
#include <cstddef>

#include "depth/data_set_loader.h"
#include "device/frame.h"
#include "pictures/png_depth_map.h"

namespace dotveil {

namespace {

constexpr std::size_t kHeaderBytes = 128;
constexpr std::uint8_t kManufacturer = 10;
constexpr std::uint8_t kVersion = 5;
constexpr std::uint8_t kRunLengthEncoding = 1;
constexpr std::uint8_t kBitsPerPixel = 8;
constexpr std::uint8_t kPlanes = 1;
constexpr std::uint16_t kColourPalette = 1;
constexpr std::uint16_t kDotsPerInch = 72;
constexpr std::uint8_t kRunMarker = 0xC0;  // both top bits: a run, its count in the low six
constexpr int kLongestRun = 63;
constexpr std::uint8_t kPaletteMarker = 12;
constexpr int kPaletteEntries = 256;

void PutWord(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::vector<std::uint8_t> Header() {
  std::vector<std::uint8_t> bytes(kHeaderBytes, 0);
  bytes[0] = kManufacturer;
  bytes[1] = kVersion;
  bytes[2] = kRunLengthEncoding;
  bytes[3] = kBitsPerPixel;
  PutWord(bytes, 8, kPlaneColumns - 1);  // window: 0, 0 to width - 1, height - 1
  PutWord(bytes, 10, kPictureRows - 1);
  PutWord(bytes, 12, kDotsPerInch);
  PutWord(bytes, 14, kDotsPerInch);
  bytes[65] = kPlanes;
  PutWord(bytes, 66, kPlaneColumns);  // bytes per line: one byte per pixel, an even count
  PutWord(bytes, 68, kColourPalette);
  return bytes;
}

std::uint8_t LevelAt(const DepthPicture& picture, int x, int y) {
  return static_cast<std::uint8_t>(std::clamp<int>(picture.at(x, y), 0, kDeepestLevel));
}

// One row as runs of equal bytes, never running past the row's end. A single byte that looks
// like a run marker would have to be written as a run of one; levels never do.
void EncodeRow(const DepthPicture& picture, int y, std::vector<std::uint8_t>& bytes) {
  int x = 0;
  while (x < kPlaneColumns) {
    const std::uint8_t level = LevelAt(picture, x, y);
    int run = 1;
    while (x + run < kPlaneColumns && run < kLongestRun && LevelAt(picture, x + run, y) == level)
      ++run;
    if (run > 1 || (level & kRunMarker) == kRunMarker)
      bytes.push_back(static_cast<std::uint8_t>(kRunMarker | run));
    bytes.push_back(level);
    x += run;
  }
}

void AppendRampPalette(std::vector<std::uint8_t>& bytes) {
  bytes.push_back(kPaletteMarker);
  for (int k = 0; k < kPaletteEntries; ++k) {
    const std::uint8_t wide = WidenLevel(k <= kDeepestLevel ? kDepthRampStep * k : 0);
    bytes.insert(bytes.end(), {wide, wide, 0});
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeDepthPcx(const DepthPicture& picture) {
  std::vector<std::uint8_t> bytes = Header();
  for (int y = 0; y < kPictureRows; ++y) EncodeRow(picture, y, bytes);
  AppendRampPalette(bytes);
  return bytes;
}

}  // namespace dotveil
