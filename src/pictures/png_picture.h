// A PNG file read as its stored samples, with no conversion of colours: palette indices, grey
// levels or red, green and blue levels (alpha kept as a channel of its own), at the file's bit
// depth. The depth maps and the stereograms that dotveil-render reads both start from this.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace dotveil {

enum class PngColours { Palette, Grey, GreyAlpha, Rgb, RgbAlpha };

struct PngPicture {
  // The samples held: the whole picture, or the grid of pixels a sampling chose.
  int width_px = 0;
  int height_px = 0;
  // The size of the picture in the file.
  int source_width_px = 0;
  int source_height_px = 0;
  PngColours colours = PngColours::Grey;
  int bit_depth = 8;  // as stored: 1, 2, 4, 8 or 16
  int channels = 1;
  std::size_t row_bytes = 0;
  // One byte per sample below 16 bits, two (high byte first) at 16 bits.
  std::vector<std::uint8_t> bytes;
  // The palette's red, green and blue levels, for a picture that has one.
  std::vector<std::array<std::uint8_t, 3>> palette;

  // The largest value a sample can hold at the stored bit depth.
  int MaxSample() const { return (1 << bit_depth) - 1; }
  int Sample(int x, int y, int channel) const {
    return SampleInRow(bytes.data() + static_cast<std::size_t>(y) * row_bytes, x, channel);
  }
  // The same in a row of samples laid out as this picture's.
  int SampleInRow(const std::uint8_t* row, int x, int channel) const {
    const std::size_t sample = static_cast<std::size_t>(x) * static_cast<std::size_t>(channels) +
                               static_cast<std::size_t>(channel);
    if (bit_depth == 16) return row[2 * sample] << 8 | row[2 * sample + 1];
    return row[sample];
  }
};

// The largest picture held, in bytes of samples (an interlaced picture holds the rows it keeps
// whole until its last pass).
inline constexpr std::size_t kMaxPngPictureBytes = std::size_t{256} << 20;

// The most an interlaced picture read row by row for drawing (a linked map, a texture) holds of
// its rows until its last pass, so that what is drawn, not the file, bounds the memory taken.
inline constexpr std::size_t kMaxHeldInterlacedBytes = std::size_t{64} << 20;

// Which pixels to keep of a picture of any size: a grid of width x height, whose point (x, y)
// is the picture's pixel (floor(x w / width), floor(y h / height)) for a picture of w x h.
struct PngSampling {
  int width_px = 0;
  int height_px = 0;
};

// The picture's row (or column) of each of a grid's `to` rows, for a picture of `from`.
std::vector<std::size_t> NearestSources(int from, int to);

// Throws InputError with the reason when the file is missing, empty, not a PNG, has no pixels,
// is too large or cannot be decoded.
PngPicture ReadPngPicture(const std::filesystem::path& path);
// Only the sampled pixels are kept: the picture is read row by row, whatever size its header
// claims, and a row no grid point falls on is decoded and dropped.
PngPicture ReadPngPicture(const std::filesystem::path& path, const PngSampling& sampling);

// A reader of a picture's rows as they are decoded, on the decoding thread: the picture's layout
// once known (every field but the samples), then each row's samples, laid out as the picture's,
// in order from the top. An exception thrown by either stops the reading and is thrown on.
struct PngRowReader {
  std::function<void(const PngPicture& layout)> layout_known;
  std::function<void(int y, const std::uint8_t* samples)> row_whole;
  // The most an interlaced picture may hold of its rows until its last pass; a larger one is
  // refused as too large.
  std::size_t most_held_bytes = kMaxPngPictureBytes;
};
// The whole picture read and handed over row by row, and not kept: the picture returned has no
// samples. Throws InputError as ReadPngPicture does.
PngPicture ReadPngPictureRows(const std::filesystem::path& path, const PngRowReader& reader);

}  // namespace dotveil
