/*
 * Reads a picture in one of several formats into 8-bit RGB pixels, keeping only what lies inside
 * the window. The first two bytes choose the reader: PNM has a function of its own, while JPEG and
 * PNG share one pair of callbacks. The first callback has to run before any row arrives, because
 * it records the layout and the kept size by which the second converts and cuts the rows.
 */
#include "pictures/texture_input.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "files/input_error.h"
#include "pictures/jpeg_depth_map.h"
#include "pictures/png_picture.h"
#include "pictures/pnm_texture.h"

namespace dotveil {

namespace {

constexpr int kLargestLevel = 255;

std::uint8_t Level(const PngPicture& picture, const std::uint8_t* row, int x, int channel) {
  // Adding half the divisor rounds to the nearest level: with a largest sample of 65535, 1000
  // gives (255000 + 32767) / 65535 = 4, where plain division would give 3.
  const int largest = picture.MaxSample();
  return static_cast<std::uint8_t>(
      (picture.SampleInRow(row, x, channel) * kLargestLevel + largest / 2) / largest);
}

// The colour of pixel x of a row of samples laid out as the picture's.
Rgb8 ColourAt(const PngPicture& picture, const std::uint8_t* row, int x) {
  switch (picture.colours) {
    case PngColours::Grey:
    case PngColours::GreyAlpha: {
      const std::uint8_t grey = Level(picture, row, x, 0);
      return {grey, grey, grey};
    }
    case PngColours::Rgb:
    case PngColours::RgbAlpha:
      return {Level(picture, row, x, 0), Level(picture, row, x, 1), Level(picture, row, x, 2)};
    case PngColours::Palette: {
      const auto index = static_cast<std::size_t>(picture.SampleInRow(row, x, 0));
      // An index past the palette's end gives a default Rgb8 instead of reading beyond the
      // entries.
      if (index >= picture.palette.size()) return {};
      const auto& colour = picture.palette[index];
      // Entries are taken as they stand; the sample is an index, not a level, so Level has no part
      // here.
      return {colour[0], colour[1], colour[2]};
    }
  }
  return {};
}

enum class TextureKind { Png, Jpeg, Pnm };

// The kind of picture by its first bytes; a PNG (whose reader says what else is wrong) when they
// are no other's.
TextureKind TextureKindOf(const std::filesystem::path& path) {
  const file_io::UniqueFd fd = OpenInputFile(path);
  std::array<unsigned char, 2> magic{};
  // An empty or one-byte file ends here too, as does a failed read.
  if (read(fd.get(), magic.data(), magic.size()) != static_cast<ssize_t>(magic.size()))
    return TextureKind::Png;
  if (magic[0] == 0xFF && magic[1] == 0xD8) return TextureKind::Jpeg;
  if (magic[0] == 'P' &&
      std::string_view("2356").find(static_cast<char>(magic[1])) != std::string_view::npos)
    return TextureKind::Pnm;
  return TextureKind::Png;
}

}  // namespace

RgbPicture ReadTexture(const std::filesystem::path& path, const PictureSize& window) {
  const TextureKind kind = TextureKindOf(path);
  if (kind == TextureKind::Pnm) return ReadPnmTexture(path, window);
  PngPicture layout;
  RgbPicture texture;
  // Every row is decoded, so that a broken file is refused; only the window's are kept.
  (kind == TextureKind::Jpeg ? ReadJpegRgbRows : ReadPngPictureRows)(
      path, PngRowReader{[&](const PngPicture& known) {
                           layout = known;
                           // A 100 x 900 texture in a 640 x 480 window keeps 100 x 480 pixels.
                           texture.width_px = std::min(known.width_px, window.width_px);
                           texture.height_px = std::min(known.height_px, window.height_px);
                           texture.pixels.reserve(static_cast<std::size_t>(texture.width_px) *
                                                  static_cast<std::size_t>(texture.height_px));
                         },
                         [&](int y, const std::uint8_t* samples) {
                           // Pixels are appended without regard to y, so rows must come in order
                           // from the top, each once.
                           if (y >= texture.height_px) return;
                           for (int x = 0; x < texture.width_px; ++x)
                             texture.pixels.push_back(ColourAt(layout, samples, x));
                         },
                         kMaxHeldInterlacedBytes});
  return texture;
}

}  // namespace dotveil
