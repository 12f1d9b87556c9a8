/*
 * Sends each kind of depth input to the reader that gives its depth fields at the sizes the
 * caller's callback asks for. Models and PNG or JPEG maps go to loaders that take the callback
 * themselves; the other kinds pass through the two classic planes, joined into one field that is
 * then scaled once per size. Loading a single field takes the same route, with a callback that
 * asks for one size.
 */
#include "inputs/depth_field_input.h"

#include <algorithm>
#include <optional>

#include "pictures/png_depth_map.h"

namespace dotveil {

namespace {

// The planes put back together as the classic drawing reads them.
DepthField FieldOfPlanes(const DepthPlanes& planes) {
  DepthField field(kPlaneColumns, kPictureRows);
  for (int y = 0; y < kPictureRows; ++y) {
    // Row 100 is kept in neither plane; it takes the depth of row 101.
    const bool upper = y < kPictureMiddleRow;
    const DepthPlane& plane = upper ? planes.plane1 : planes.plane2;
    // Row 100 gives 100 - 101 = -1, raised to 0: the plane row that picture row 101 reads too.
    const int plane_row = upper ? y : std::max(0, y - kPlane2FirstPictureRow);
    for (int x = 0; x < kPlaneColumns; ++x) {
      const int level = std::clamp<int>(plane.at(x, plane_row), 0, kDeepestLevel);
      // Divided as double, since whole numbers would give 0 for every level below 15: level 3
      // becomes 0.2, and level 20, held to 15 above, becomes 1.0.
      field.at(x, y) = static_cast<double>(level) / kDeepestLevel;
    }
  }
  return field;
}

std::optional<MapFormat> MapFormatOf(DepthInputKind kind) {
  if (kind == DepthInputKind::PngDepthMap) return MapFormat::Png;
  if (kind == DepthInputKind::JpegDepthMap) return MapFormat::Jpeg;
  return std::nullopt;
}

}  // namespace

std::vector<DepthField> LoadScaledDepthFields(const std::filesystem::path& path,
                                              DepthInputKind kind, const FieldSizesFor& sizes_for,
                                              const ModelDrawing& model) {
  if (kind == DepthInputKind::Model) return LoadScaledModelFields(path, model, sizes_for);
  // A kind that is neither model nor map goes on to LoadDepthInput, which throws for Unknown.
  if (const std::optional<MapFormat> format = MapFormatOf(kind))
    return LoadScaledMapFields(path, *format, sizes_for);
  // LoadDepthInput says what the inputs are.
  const DepthField field = FieldOfPlanes(LoadDepthInput(path, kind));
  std::vector<DepthField> fields;
  for (const PictureSize& size :
       sizes_for(PictureSize{kDefaultLinkedWidthPx, kDefaultLinkedHeightPx}))
    fields.push_back(ScaleDepthField(field, size.width_px, size.height_px));
  return fields;
}

LinkedDepthInput LoadLinkedDepthInput(const std::filesystem::path& path) {
  const DepthInputKind kind = KindOfDepthInput(path);
  LinkedDepthInput input;
  input.has_own_size = MapFormatOf(kind).has_value();
  // A map at its own size; a data set or a picture at the planes' size.
  const auto own_field = [&](const PictureSize& own) {
    return std::vector<PictureSize>{input.has_own_size ? own
                                                       : PictureSize{kPlaneColumns, kPictureRows}};
  };
  // The callback names one size, so the front field is the one wanted.
  input.field = std::move(LoadScaledDepthFields(path, kind, own_field).front());
  return input;
}

PictureSize OwnPictureSizeOf(const std::filesystem::path& path, DepthInputKind kind) {
  const PictureSize fallback{kDefaultLinkedWidthPx, kDefaultLinkedHeightPx};
  if (kind == DepthInputKind::Model) return {kDefaultModelWidthPx, kDefaultModelHeightPx};
  const std::optional<MapFormat> format = MapFormatOf(kind);
  if (!format) return fallback;
  return MapSizeOf(path, *format).value_or(fallback);
}

}  // namespace dotveil
