/*
 * Turns a depth input into a field of doubles from 0 (far) to 1 (near). The extension picks the
 * route: PNG and JPEG maps are both brought to a PngPicture and converted row by row through
 * PngDepthRows, keeping their own size, while other inputs go through the classic loader's two
 * planes, which are joined again here. The flag returned beside the field tells the caller which
 * route was taken.
 */
#include "hosts/batch/depth_field_input.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "hosts/batch/depth_input.h"
#include "hosts/batch/input_error.h"
#include "hosts/batch/jpeg_depth_map.h"
#include "hosts/batch/png_depth_map.h"
#include "hosts/batch/png_picture.h"

namespace dotveil {

namespace {

constexpr double kLargestLevel = 255.0;

double Luminance(double red, double green, double blue) {
  return kRedLuminance * red + kGreenLuminance * green + kBlueLuminance * blue;
}

DepthField FieldOfPng(const PngPicture& map) {
  DepthField field(map.width_px, map.height_px);
  // Keeps a reference to map, so it must not outlive the picture.
  const PngDepthRows rows(map);
  // The cast comes before the multiplication so that the byte offset of a late row in a large map
  // is worked out in size_t, not int.
  for (int y = 0; y < map.height_px; ++y)
    rows.Read(map.bytes.data() + static_cast<std::size_t>(y) * map.row_bytes, field.row(y));
  return field;
}

// The planes put back together as the classic drawing reads them.
DepthField FieldOfPlanes(const DepthPlanes& planes) {
  DepthField field(kPlaneColumns, kPictureRows);
  for (int y = 0; y < kPictureRows; ++y) {
    // Row 100 is kept in neither plane; it takes the depth of row 101.
    const bool upper = y < kPictureMiddleRow;
    const DepthPlane& plane = upper ? planes.plane1 : planes.plane2;
    // Row 100 gives 100 - 101 = -1, which max lifts to plane 2's row 0; row 150 reads its row 49.
    const int plane_row = upper ? y : std::max(0, y - kPlane2FirstPictureRow);
    for (int x = 0; x < kPlaneColumns; ++x) {
      // Levels are held to 0..15 before the division, so the field stays within 0..1: level 3
      // gives 0.2, level 20 gives 1.0.
      const int level = std::clamp<int>(plane.at(x, plane_row), 0, kDeepestLevel);
      field.at(x, y) = static_cast<double>(level) / kDeepestLevel;
    }
  }
  return field;
}

}  // namespace

PngDepthRows::PngDepthRows(const PngPicture& layout) : layout_(layout) {
  // Deeper samples would run past the table's 256 entries; Read divides those one by one instead.
  if (layout_.bit_depth > kTableBits) return;
  const double largest = layout_.MaxSample();
  // The steps follow the bit depth: with 4 bits the largest sample is 15, so level 5 becomes
  // 0.333.
  for (int level = 0; level <= layout_.MaxSample(); ++level)
    depth_of_level_[static_cast<std::size_t>(level)] = level / largest;
}

void PngDepthRows::Read(const std::uint8_t* samples, std::span<double> depths) const {
  const double largest = layout_.MaxSample();
  const int width = static_cast<int>(depths.size());
  switch (layout_.colours) {
    case PngColours::Grey:
    case PngColours::GreyAlpha:
      if (layout_.bit_depth <= kTableBits) {
        for (int x = 0; x < width; ++x)
          depths[static_cast<std::size_t>(x)] =
              depth_of_level_[static_cast<std::size_t>(layout_.SampleInRow(samples, x, 0))];
        return;
      }
      for (int x = 0; x < width; ++x)
        depths[static_cast<std::size_t>(x)] = layout_.SampleInRow(samples, x, 0) / largest;
      return;
    case PngColours::Rgb:
    case PngColours::RgbAlpha:
      for (int x = 0; x < width; ++x) {
        // The luminance is taken on raw samples and scaled once by the largest; the clamp below
        // catches rounding that could lift white just above 1.
        const double depth =
            Luminance(layout_.SampleInRow(samples, x, 0), layout_.SampleInRow(samples, x, 1),
                      layout_.SampleInRow(samples, x, 2)) /
            largest;
        depths[static_cast<std::size_t>(x)] = std::clamp(depth, 0.0, 1.0);
      }
      return;
    case PngColours::Palette:
      for (int x = 0; x < width; ++x) {
        const auto index = static_cast<std::size_t>(layout_.SampleInRow(samples, x, 0));
        // An index past the palette's end has no colour: black, the far plane.
        double depth = 0.0;
        if (index < layout_.palette.size()) {
          const auto& colour = layout_.palette[index];
          // Divided by 255 whatever the bit depth, which here sizes the index and not the colour:
          // PNG palette entries hold 8 bits a channel.
          depth = Luminance(colour[0], colour[1], colour[2]) / kLargestLevel;
        }
        depths[static_cast<std::size_t>(x)] = std::clamp(depth, 0.0, 1.0);
      }
      return;
  }
}

LinkedDepthInput LoadLinkedDepthInput(const std::filesystem::path& path) {
  // Unknown kinds leave the switch as well, and LoadDepthInput then throws the InputError.
  switch (KindOfDepthInput(path)) {
    case DepthInputKind::PngDepthMap:
      return {FieldOfPng(ReadPngPicture(path)), true};
    case DepthInputKind::JpegDepthMap:
      return {FieldOfPng(ReadJpegGreyPicture(path)), true};
    case DepthInputKind::DataSet:
    case DepthInputKind::PcxPicture:
    case DepthInputKind::Unknown:
      break;
  }
  // LoadDepthInput says what the inputs are.
  return {FieldOfPlanes(LoadDepthInput(path)), false};
}

}  // namespace dotveil
