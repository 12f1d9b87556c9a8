// Block images (GraphicsArray): a width field (width x bits per pixel of a plane), the height,
// then the rows. On the 16-colour screen a row is four plane rows, plane 0 first, eight pixels to
// a byte with the leftmost in the top bit; on the 256-colour screen a row is one byte a pixel.
// The store's 16-bit words lie in memory low byte first, so the image is read and written as
// the store's bytes.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "device/screen.h"

namespace dotveil {

static_assert(std::endian::native == std::endian::little, "stores are laid out low byte first");

namespace {

constexpr std::size_t kBlockHeaderBytes = 4;
constexpr int kPlanes = 4;  // of the 16-colour screen

void PutWord(std::byte* at, int value) {
  const auto word = static_cast<std::uint16_t>(value);
  at[0] = static_cast<std::byte>(word & 0xFF);
  at[1] = static_cast<std::byte>(word >> 8);
}

int GetWord(const std::byte* at) {
  return static_cast<std::int16_t>(std::to_integer<unsigned>(at[0]) |
                                   (std::to_integer<unsigned>(at[1]) << 8));
}

// Eight pixels at a time. Packing: the bit of one plane from each of eight pixel bytes, read as
// one little-endian 64-bit word (leftmost pixel lowest), gathered by one multiplication into
// the top byte, leftmost pixel in the top bit: the bit of byte i moves from 8 i to 63 - i.
constexpr std::uint64_t kLowBitOfEachByte = 0x0101010101010101;
constexpr std::uint64_t kGatherToTopByte = 0x8040201008040201;
constexpr int kPixelsPerByte = 8;

std::uint64_t LoadEightPixels(const std::uint8_t* pixels) {
  std::uint64_t word = 0;
  std::memcpy(&word, pixels, sizeof word);
  return word;
}

std::byte PlaneByteOf(std::uint64_t eight_pixels, int plane) {
  const std::uint64_t bits = (eight_pixels >> plane) & kLowBitOfEachByte;
  return static_cast<std::byte>((bits * kGatherToTopByte) >> 56);
}

// One row of a 16-colour block: four plane rows of plane_bytes each, the unused low bits of a
// last byte 0.
void PackPlaneRow(const std::uint8_t* pixels, int width, std::byte* out, std::size_t plane_bytes) {
  const int whole = width / kPixelsPerByte;
  const int rest = width % kPixelsPerByte;
  for (int i = 0; i < whole; ++i) {
    const std::uint64_t eight = LoadEightPixels(pixels + i * kPixelsPerByte);
    for (int plane = 0; plane < kPlanes; ++plane)
      out[static_cast<std::size_t>(plane) * plane_bytes + static_cast<std::size_t>(i)] =
          PlaneByteOf(eight, plane);
  }
  if (!rest) return;
  std::array<std::uint8_t, kPixelsPerByte> last{};  // the partial last byte, padded with 0
  std::copy_n(pixels + whole * kPixelsPerByte, rest, last.begin());
  const std::uint64_t eight = LoadEightPixels(last.data());
  for (int plane = 0; plane < kPlanes; ++plane)
    out[static_cast<std::size_t>(plane) * plane_bytes + static_cast<std::size_t>(whole)] =
        PlaneByteOf(eight, plane);
}

// Unpacking: each plane byte spread to eight pixel bytes (top bit to the leftmost) by a table,
// the four planes shifted into their bits.
constexpr std::array<std::uint64_t, 256> SpreadTable() {
  std::array<std::uint64_t, 256> table{};
  for (unsigned value = 0; value < 256; ++value)
    for (int i = 0; i < kPixelsPerByte; ++i)
      if (value & (0x80u >> i)) table[value] |= std::uint64_t{1} << (8 * i);
  return table;
}
constexpr std::array<std::uint64_t, 256> kSpread = SpreadTable();

// The colours of the eight pixels of plane byte i, leftmost lowest.
std::uint64_t UnpackEightPixels(const std::byte* in, std::size_t plane_bytes, std::size_t i) {
  std::uint64_t eight = 0;
  for (int plane = 0; plane < kPlanes; ++plane) {
    const std::byte bits = in[static_cast<std::size_t>(plane) * plane_bytes + i];
    eight |= kSpread[std::to_integer<unsigned>(bits)] << plane;
  }
  return eight;
}

// Puts count colours onto a screen line, replacing or XORing what is there.
void PutColours(std::uint8_t* line, const std::uint8_t* colours, std::size_t count, bool replace) {
  if (replace)
    std::memcpy(line, colours, count);
  else
    for (std::size_t i = 0; i < count; ++i) line[i] ^= colours[i];
}

// One row of a 16-colour block onto a screen line, eight pixels at a time.
void PutPlaneRow(const std::byte* in, std::size_t plane_bytes, int width, std::uint8_t* line,
                 bool replace) {
  const auto whole = static_cast<std::size_t>(width / kPixelsPerByte);
  for (std::size_t i = 0; i < whole; ++i, line += kPixelsPerByte) {
    std::uint64_t eight = UnpackEightPixels(in, plane_bytes, i);
    if (!replace) eight ^= LoadEightPixels(line);
    std::memcpy(line, &eight, sizeof eight);
  }
  if (const auto rest = static_cast<std::size_t>(width % kPixelsPerByte)) {
    const std::uint64_t eight = UnpackEightPixels(in, plane_bytes, whole);
    std::array<std::uint8_t, kPixelsPerByte> colours{};
    std::memcpy(colours.data(), &eight, sizeof eight);
    PutColours(line, colours.data(), rest, replace);
  }
}

}  // namespace

std::size_t Screen::BlockRowBytes(int width) const {
  const auto w = static_cast<std::size_t>(width);
  return geometry_.bits_per_pixel == 1 ? kPlanes * ((w + 7) / 8) : w;
}

std::size_t Screen::BlockImageWords(int width_px, int height_px) const {
  RequireGraphicsMode();
  const std::size_t bytes =
      kBlockHeaderBytes + static_cast<std::size_t>(height_px) * BlockRowBytes(width_px);
  return (bytes + 1) / 2;
}

void Screen::CaptureBlock(int x1, int y1, int x2, int y2, std::span<std::int16_t> store,
                          int start_word) {
  RequireGraphicsMode();
  if (start_word < 0 || static_cast<std::size_t>(start_word) >= store.size())
    throw DeviceError(error_number::kSubscriptOutOfRange);
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (left < 0 || top < 0 || right >= geometry_.width_px || bottom >= geometry_.height_px)
    throw DeviceError(error_number::kIllegalCall);
  const int width = right - left + 1, height = bottom - top + 1;
  const std::size_t row_bytes = BlockRowBytes(width);
  std::span<std::byte> bytes =
      std::as_writable_bytes(store).subspan(static_cast<std::size_t>(start_word) * 2);
  if (kBlockHeaderBytes + static_cast<std::size_t>(height) * row_bytes > bytes.size())
    throw DeviceError(error_number::kIllegalCall);

  PutWord(&bytes[0], width * geometry_.bits_per_pixel);
  PutWord(&bytes[2], height);
  std::byte* out = bytes.data() + kBlockHeaderBytes;
  const auto screen_width = static_cast<std::size_t>(geometry_.width_px);
  for (int y = top; y <= bottom; ++y, out += row_bytes) {
    const std::uint8_t* line = pixels_.data() + static_cast<std::size_t>(y) * screen_width +
                               static_cast<std::size_t>(left);
    if (geometry_.bits_per_pixel == 8) {
      std::memcpy(out, line, row_bytes);
      continue;
    }
    PackPlaneRow(line, width, out, row_bytes / kPlanes);
  }
}

void Screen::DrawBlock(int x, int y, std::span<const std::int16_t> store, int start_word,
                       BlockAction action) {
  RequireGraphicsMode();
  if (start_word < 0 || static_cast<std::size_t>(start_word) >= store.size())
    throw DeviceError(error_number::kSubscriptOutOfRange);
  if (action != BlockAction::BlockReplace && action != BlockAction::BlockXor)
    throw DeviceError(error_number::kIllegalCall);
  std::span<const std::byte> bytes =
      std::as_bytes(store).subspan(static_cast<std::size_t>(start_word) * 2);
  if (bytes.size() < kBlockHeaderBytes) throw DeviceError(error_number::kIllegalCall);
  const int width_field = GetWord(&bytes[0]);
  const int height = GetWord(&bytes[2]);
  if (width_field <= 0 || height <= 0 || width_field % geometry_.bits_per_pixel != 0)
    throw DeviceError(error_number::kIllegalCall);
  const int width = width_field / geometry_.bits_per_pixel;
  // The whole block on the screen (in 64 bits: x + width must not overflow).
  if (x < 0 || y < 0 || std::int64_t{x} + width > geometry_.width_px ||
      std::int64_t{y} + height > geometry_.height_px)
    throw DeviceError(error_number::kIllegalCall);
  const std::size_t row_bytes = BlockRowBytes(width);
  if (kBlockHeaderBytes + static_cast<std::size_t>(height) * row_bytes > bytes.size())
    throw DeviceError(error_number::kIllegalCall);

  const bool replace = action == BlockAction::BlockReplace;
  const std::byte* in = bytes.data() + kBlockHeaderBytes;
  const auto screen_width = static_cast<std::size_t>(geometry_.width_px);
  for (int row = 0; row < height; ++row, in += row_bytes) {
    std::uint8_t* line = pixels_.data() + static_cast<std::size_t>(y + row) * screen_width +
                         static_cast<std::size_t>(x);
    if (geometry_.bits_per_pixel == 8)
      PutColours(line, reinterpret_cast<const std::uint8_t*>(in), row_bytes, replace);
    else
      PutPlaneRow(in, row_bytes / kPlanes, width, line, replace);
  }
  dirty_ = true;
}

}  // namespace dotveil
