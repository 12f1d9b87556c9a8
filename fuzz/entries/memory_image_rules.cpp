// Memory images and block images read straight from their bytes, as the file layouts say.
#include "memory_image_rules.h"

namespace dotveil::fuzz {

namespace {

constexpr std::size_t kBlockHeaderBytes = 4;
constexpr int kPlanes = 4;

// Low byte first, with the sign taken from bit 15, so bytes FF FF give -1 rather than 65535. Both
// bytes must lie inside store, which is left to the caller.
int SignedWord(const std::vector<std::uint8_t>& store, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(store[at] | (store[at + 1] << 8)));
}

// At 1 bit per pixel a row holds its four planes one after another, each padded to whole bytes:
// width 10 takes 4 * 2 = 8 bytes.
std::size_t RowBytes(int width, int bits_per_pixel) {
  const auto w = static_cast<std::size_t>(width);
  return bits_per_pixel == 1 ? kPlanes * ((w + 7) / 8) : w;
}

}  // namespace

std::optional<std::size_t> DataLength(Bytes file) {
  if (file.size() < kImageHeaderBytes) return std::nullopt;
  return static_cast<std::size_t>(file[5] | (file[6] << 8));
}

std::optional<std::vector<std::uint8_t>> LoadedStore(Bytes file,
                                                     const std::vector<std::uint8_t>& before) {
  const std::optional<std::size_t> length = DataLength(file);
  // DataLength has already refused a file shorter than the header, so the subtraction cannot wrap.
  // File bytes past N are ignored.
  if (!length || *length > before.size() || file.size() - kImageHeaderBytes < *length)
    return std::nullopt;
  // Starting from a copy keeps the old bytes from N on.
  std::vector<std::uint8_t> store = before;
  for (std::size_t k = 0; k < *length; ++k) store[k] = file[kImageHeaderBytes + k];
  return store;
}

bool BlockFits(const std::vector<std::uint8_t>& store, std::size_t start,
               const BlockPlacement& place) {
  // This must come first, since the two header words are read next.
  if (start + kBlockHeaderBytes > store.size()) return false;
  const int width_field = SignedWord(store, start);
  const int height = SignedWord(store, start + 2);
  // The width field counts bits: at 8 bits per pixel, 24 means 3 pixels and 20 is refused.
  if (width_field <= 0 || height <= 0 || width_field % place.bits_per_pixel != 0) return false;
  const int width = width_field / place.bits_per_pixel;
  if (place.x + width > place.screen_width || place.y + height > place.screen_height) return false;
  const std::size_t data_bytes =
      static_cast<std::size_t>(height) * RowBytes(width, place.bits_per_pixel);
  return start + kBlockHeaderBytes + data_bytes <= store.size();
}

int BlockWidth(const std::vector<std::uint8_t>& store, std::size_t start,
               const BlockPlacement& place) {
  return SignedWord(store, start) / place.bits_per_pixel;
}

int BlockHeight(const std::vector<std::uint8_t>& store, std::size_t start) {
  return SignedWord(store, start + 2);
}

int BlockPixel(const std::vector<std::uint8_t>& store, std::size_t start,
               const BlockPlacement& place, int column, int row) {
  const int width = BlockWidth(store, start, place);
  const std::size_t row_start =
      start + kBlockHeaderBytes +
      static_cast<std::size_t>(row) * RowBytes(width, place.bits_per_pixel);
  if (place.bits_per_pixel == 8) return store[row_start + static_cast<std::size_t>(column)];
  const std::size_t plane_bytes = static_cast<std::size_t>((width + 7) / 8);
  int colour = 0;
  // Plane p supplies bit p of the colour, with the leftmost pixel in a byte's top bit. At width
  // 12, column 10 is byte 1 of each 2-byte plane under mask 0x20; set in planes 0 and 2, it gives
  // colour 5.
  for (int plane = 0; plane < kPlanes; ++plane) {
    const std::uint8_t byte = store[row_start + static_cast<std::size_t>(plane) * plane_bytes +
                                    static_cast<std::size_t>(column / 8)];
    if (byte & (0x80 >> (column % 8))) colour |= 1 << plane;
  }
  return colour;
}

}  // namespace dotveil::fuzz
