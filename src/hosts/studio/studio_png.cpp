#include "hosts/studio/studio_png.h"

#include <zlib.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include "pictures/rgb_png.h"

namespace dotveil {

namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr std::size_t kSignatureBytes = 8;
// The header chunk: length, type, 13 bytes of data, CRC.
constexpr std::size_t kHeaderChunkBytes = 4 + 4 + 13 + 4;
constexpr std::string_view kResolutionType = "pHYs";
constexpr std::uint8_t kUnitMetre = 1;

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::vector<std::uint8_t> ResolutionChunk(std::uint32_t pixels_per_metre) {
  std::vector<std::uint8_t> chunk;
  PutBigEndian(chunk, 9);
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

std::uint32_t PixelsPerMetre(double dpi) {
  return static_cast<std::uint32_t>(std::lround(dpi / kMetresPerInch));
}

std::vector<std::uint8_t> EncodeStudioPng(const StudioPicture& picture, double dpi) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(picture.rgba.size() / 4 * 3);
  for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
    rgb.insert(rgb.end(), picture.rgba.begin() + static_cast<std::ptrdiff_t>(i),
               picture.rgba.begin() + static_cast<std::ptrdiff_t>(i + 3));
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "dotveil-studio-saved.png";
  WriteRgbPng(picture.width_px, picture.height_px, rgb, path);
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  in.close();
  std::filesystem::remove(path);
  if (file.size() < kSignatureBytes + kHeaderChunkBytes)
    throw std::runtime_error("The picture could not be encoded as a PNG.");
  // The resolution chunk goes before the picture's data, right after the header.
  const std::vector<std::uint8_t> chunk = ResolutionChunk(PixelsPerMetre(dpi));
  file.insert(file.begin() + static_cast<std::ptrdiff_t>(kSignatureBytes + kHeaderChunkBytes),
              chunk.begin(), chunk.end());
  return file;
}

}  // namespace dotveil
