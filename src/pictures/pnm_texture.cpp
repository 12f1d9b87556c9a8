/*
 * Decodes a Netpbm picture row by row into 8-bit colour, keeping the part that fits the window.
 * ReadHeader settles the layout and its limits first, and ReadPnmTexture sizes its row buffers
 * from that. ReadNumber serves both the header and the samples of plain pictures. All of them read
 * on from the same file position, so the order of the reads is the order of the format.
 */
#include "pictures/pnm_texture.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "files/input_error.h"
#include "pictures/file_stream.h"
#include "pictures/png_picture.h"

namespace dotveil {

namespace {

constexpr int kLargestLevel = 255;
constexpr unsigned kLargestSample = 65535;
// The most digits a number of the header or of a plain picture may have before it is too large.
constexpr int kMostDigits = 9;

// A decimal number after white space and comments (# to the end of the line).
unsigned ReadNumber(std::FILE* file, const char* what) {
  int c = std::fgetc(file);
  // EOF is neither space nor digit, so a file that ends here leaves the loop and is refused as a
  // missing number.
  while (c == '#' || std::isspace(c)) {
    if (c == '#')
      while (c != '\n' && c != EOF) c = std::fgetc(file);
    // After a comment c is its newline, which this read steps past.
    c = std::fgetc(file);
  }
  if (!std::isdigit(c)) throw InputError(std::string("the picture's ") + what + " is missing");
  unsigned value = 0;
  int digits = 0;
  for (; std::isdigit(c); c = std::fgetc(file)) {
    // Nine digits keep the value at 999999999 or less, so the sum below cannot overflow; leading
    // zeros count as digits too.
    if (++digits > kMostDigits)
      throw InputError(std::string("the picture's ") + what + " is too large");
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  // One white-space character ends the number; in a binary picture the samples follow it.
  if (c != EOF && !std::isspace(c))
    throw InputError(std::string("the picture's ") + what + " is not a number");
  return value;
}

struct PnmLayout {
  bool colour = false;
  bool plain = false;
  int width_px = 0;
  int height_px = 0;
  // From 1 to 65535 once ReadHeader returns, so samples can be divided by it.
  unsigned largest = 0;
};

PnmLayout ReadHeader(std::FILE* file) {
  char magic[2] = {};
  if (std::fread(magic, 1, 2, file) != 2 || magic[0] != 'P' ||
      (magic[1] != '2' && magic[1] != '3' && magic[1] != '5' && magic[1] != '6'))
    throw InputError("not a PPM or PGM picture (P2, P3, P5 or P6)");
  PnmLayout layout;
  layout.colour = magic[1] == '3' || magic[1] == '6';
  layout.plain = magic[1] == '2' || magic[1] == '3';
  const unsigned width = ReadNumber(file, "width");
  const unsigned height = ReadNumber(file, "height");
  layout.largest = ReadNumber(file, "largest sample");
  if (width == 0 || height == 0) throw InputError("the picture has no pixels");
  if (layout.largest == 0 || layout.largest > kLargestSample)
    throw InputError("the picture's largest sample is not 1 to 65535");
  // The product is taken in 64 bits, as two nine-digit sizes overflow 32. The limit, 2^28 pixels,
  // also means that either size fits an int: 16384 x 16384 is just accepted.
  if (static_cast<std::uint64_t>(width) * height > kMaxPngPictureBytes)
    throw InputError("the picture is too large (" + std::to_string(width) + " x " +
                     std::to_string(height) + " pixels)");
  layout.width_px = static_cast<int>(width);
  layout.height_px = static_cast<int>(height);
  return layout;
}

}  // namespace

RgbPicture ReadPnmTexture(const std::filesystem::path& path, const PictureSize& window) {
  const FileStream stream = StreamOf(OpenInputFile(path));
  std::FILE* const file = stream.get();
  const PnmLayout layout = ReadHeader(file);
  const int channels = layout.colour ? 3 : 1;
  const std::size_t sample_bytes = layout.largest > kLargestLevel ? 2 : 1;
  const auto width = static_cast<std::size_t>(layout.width_px);
  // The smaller of picture and window each way: a picture smaller than the window is not enlarged.
  RgbPicture texture{
      std::min(layout.width_px, window.width_px), std::min(layout.height_px, window.height_px), {}};
  texture.pixels.reserve(static_cast<std::size_t>(texture.width_px) *
                         static_cast<std::size_t>(texture.height_px));
  // One row at a time, reused, so the memory taken follows the row's width and the window, not the
  // picture's height.
  std::vector<std::uint8_t> bytes(width * static_cast<std::size_t>(channels) * sample_bytes);
  std::vector<unsigned> samples(width * static_cast<std::size_t>(channels));
  // Scales 0..largest to 0..255, rounding to nearest by adding half the divisor: 50 of 100 gives
  // (12750 + 50) / 100 = 128. The check comes first because a larger sample would wrap in the cast
  // to a byte. The largest product, 65535 x 255, fits 32 bits.
  const auto level = [&](unsigned sample) {
    if (sample > layout.largest) throw InputError("a sample lies above the largest sample");
    return static_cast<std::uint8_t>((sample * kLargestLevel + layout.largest / 2) /
                                     layout.largest);
  };
  for (int y = 0; y < layout.height_px; ++y) {
    if (layout.plain) {
      // Line breaks in the file need not match the picture's rows, as ReadNumber skips any white
      // space.
      for (unsigned& sample : samples) sample = ReadNumber(file, "sample");
    } else {
      if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        throw InputError("the file ends before the picture's last row");
      // Two-byte samples come high byte first: 01 02 is 258.
      for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            sample_bytes == 2 ? (unsigned{bytes[2 * i]} << 8) | bytes[2 * i + 1] : bytes[i];
    }
    for (std::size_t x = 0; x < width; ++x) {
      const unsigned* pixel = &samples[x * static_cast<std::size_t>(channels)];
      // Grey repeats its one sample in all three colours. The levels are worked out before the
      // window test, so that a bad sample outside the window is refused too.
      const Rgb8 colour{level(pixel[0]), level(pixel[layout.colour ? 1 : 0]),
                        level(pixel[layout.colour ? 2 : 0])};
      // Pixels arrive left to right and top to bottom, so appending them leaves the texture in row
      // order.
      if (y < texture.height_px && static_cast<int>(x) < texture.width_px)
        texture.pixels.push_back(colour);
    }
  }
  return texture;
}

}  // namespace dotveil
