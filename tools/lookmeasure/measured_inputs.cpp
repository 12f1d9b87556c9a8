/*
 * Turns PNG pixels into the one number per pixel that the measures work on, and loads the depth
 * map to match. Luminance is scaled to a common range, so pictures of different bit depths
 * compare, while colour keys keep the raw samples and serve only to tell equal from different
 * within one picture. The picture has to be read before the map, since its size is what the map is
 * scaled to.
 */
#include "lookmeasure/measured_inputs.h"

#include "inputs/depth_field_input.h"
#include "pictures/png_depth_map.h"

namespace dotveil::look {

namespace {

constexpr double kEightBitLevels = 255.0;

double Luminance(double red, double green, double blue) {
  return kRedLuminance * red + kGreenLuminance * green + kBlueLuminance * blue;
}

}  // namespace

LuminanceGrid LuminanceOf(const PngPicture& picture) {
  LuminanceGrid grid(picture.width_px, picture.height_px);
  // Brings the largest sample to 255 at any bit depth: in a 4-bit grey picture the scale is 255 /
  // 15 = 17, so a sample of 5 becomes 85.
  const double scale = kEightBitLevels / picture.MaxSample();
  for (int y = 0; y < picture.height_px; ++y) {
    for (int x = 0; x < picture.width_px; ++x) {
      double level = 0.0;
      switch (picture.colours) {
        case PngColours::Palette: {
          // A PNG's palette levels are 8-bit whatever its bit depth.
          const auto index = static_cast<std::size_t>(picture.Sample(x, y, 0));
          // An index beyond the palette's end keeps the level at 0 instead of reading outside the
          // array.
          if (index < picture.palette.size()) {
            const auto& colour = picture.palette[index];
            level = Luminance(colour[0], colour[1], colour[2]);
          }
          break;
        }
        case PngColours::Grey:
        case PngColours::GreyAlpha:
          level = picture.Sample(x, y, 0) * scale;
          break;
        case PngColours::Rgb:
        case PngColours::RgbAlpha:
          level =
              Luminance(picture.Sample(x, y, 0), picture.Sample(x, y, 1), picture.Sample(x, y, 2)) *
              scale;
          break;
      }
      grid.at(x, y) = level;
    }
  }
  return grid;
}

LuminanceGrid ReadLuminance(const std::filesystem::path& path) {
  return LuminanceOf(ReadPngPicture(path));
}

ColourKeyGrid ReadColourKeys(const std::filesystem::path& path) {
  const PngPicture picture = ReadPngPicture(path);
  ColourKeyGrid keys(picture.width_px, picture.height_px);
  const bool grey = picture.colours == PngColours::Grey || picture.colours == PngColours::GreyAlpha;
  for (int y = 0; y < picture.height_px; ++y) {
    for (int x = 0; x < picture.width_px; ++x) {
      std::uint64_t key = 0;
      if (picture.colours == PngColours::Palette) {
        key = static_cast<std::uint64_t>(picture.Sample(x, y, 0));
      } else {
        // Each sample gets 16 bits of its own, so different colours cannot share a key: red 1,
        // green 2, blue 3 gives 0x000100020003.
        for (int channel = 0; channel < (grey ? 1 : 3); ++channel)
          key = key << 16 | static_cast<std::uint64_t>(picture.Sample(x, y, channel));
      }
      keys.at(x, y) = key;
    }
  }
  return keys;
}

DepthField ReadDepthAtSize(const std::filesystem::path& path, int width_px, int height_px) {
  return ScaleDepthField(LoadLinkedDepthInput(path).field, width_px, height_px);
}

}  // namespace dotveil::look
