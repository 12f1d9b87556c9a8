#include "hosts/batch/depth_field_input.h"

#include <algorithm>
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

// Grey maps, the common case, through a table of their levels' depths.
DepthField FieldOfGreyPng(const PngPicture& map) {
  DepthField field(map.width_px, map.height_px);
  std::vector<double> depth_of(static_cast<std::size_t>(map.MaxSample()) + 1);
  for (std::size_t level = 0; level < depth_of.size(); ++level)
    depth_of[level] = static_cast<double>(level) / map.MaxSample();
  for (int y = 0; y < map.height_px; ++y)
    for (int x = 0; x < map.width_px; ++x)
      field.at(x, y) = depth_of[static_cast<std::size_t>(map.Sample(x, y, 0))];
  return field;
}

DepthField FieldOfPng(const PngPicture& map) {
  if (map.colours == PngColours::Grey || map.colours == PngColours::GreyAlpha)
    return FieldOfGreyPng(map);
  DepthField field(map.width_px, map.height_px);
  const double largest = map.MaxSample();
  for (int y = 0; y < map.height_px; ++y)
    for (int x = 0; x < map.width_px; ++x) {
      double depth = 0.0;
      switch (map.colours) {
        case PngColours::Grey:
        case PngColours::GreyAlpha:
          break;  // read by FieldOfGreyPng
        case PngColours::Rgb:
        case PngColours::RgbAlpha:
          depth = Luminance(map.Sample(x, y, 0), map.Sample(x, y, 1), map.Sample(x, y, 2)) /
                  largest;
          break;
        case PngColours::Palette: {
          const auto index = static_cast<std::size_t>(map.Sample(x, y, 0));
          // An index past the palette's end has no colour: black, the far plane.
          if (index < map.palette.size()) {
            const auto& colour = map.palette[index];
            depth = Luminance(colour[0], colour[1], colour[2]) / kLargestLevel;
          }
          break;
        }
      }
      field.at(x, y) = std::clamp(depth, 0.0, 1.0);
    }
  return field;
}

// The planes put back together as the classic drawing reads them.
DepthField FieldOfPlanes(const DepthPlanes& planes) {
  DepthField field(kPlaneColumns, kPictureRows);
  for (int y = 0; y < kPictureRows; ++y) {
    // Row 100 is kept in neither plane; it takes the depth of row 101.
    const bool upper = y < kPictureMiddleRow;
    const DepthPlane& plane = upper ? planes.plane1 : planes.plane2;
    const int plane_row = upper ? y : std::max(0, y - kPlane2FirstPictureRow);
    for (int x = 0; x < kPlaneColumns; ++x) {
      const int level = std::clamp<int>(plane.at(x, plane_row), 0, kDeepestLevel);
      field.at(x, y) = static_cast<double>(level) / kDeepestLevel;
    }
  }
  return field;
}

}  // namespace

LinkedDepthInput LoadLinkedDepthInput(const std::filesystem::path& path) {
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
