// The depth inputs of the linked drawing by their kind, read at full precision into a depth
// field (0 far, 1 near):
// - NAME.png and NAME.jpg or NAME.jpeg: the map as pictures/map_depth_fields.h reads it, at the
//   map's own size.
// - NAME.RDS and NAME.PCX: the depth picture of 320 x 200 levels as the classic drawing reads
//   it, level / 15 (levels above 15 taken as 15), so a raised shape stays raised; picture row
//   100, which the planes do not keep, takes the depth of row 101 as the classic drawing does.
#pragma once

#include <filesystem>
#include <vector>

#include "inputs/depth_input.h"
#include "inputs/model_depth_input.h"
#include "pictures/map_depth_fields.h"
#include "sirds/depth_field.h"
#include "sirds/picture_size.h"

namespace dotveil {

// The size a picture of an RDS or PCX input, or of hidden text, is drawn at by default.
inline constexpr int kDefaultLinkedWidthPx = 640;
inline constexpr int kDefaultLinkedHeightPx = 480;

struct LinkedDepthInput {
  DepthField field;
  // Whether the field comes from a map whose own size is the picture's default size; otherwise
  // the default is kDefaultLinkedWidthPx x kDefaultLinkedHeightPx.
  bool has_own_size = false;
};

// Throws InputError with the reason when the input cannot be read.
LinkedDepthInput LoadLinkedDepthInput(const std::filesystem::path& path);

// The input's field scaled to each of the sizes wanted, in their order, as ScaleDepthField
// scales it; sizes_for is given the input's picture size by default (a map's own size, otherwise
// kDefaultLinkedWidthPx x kDefaultLinkedHeightPx). A PNG or JPEG map is scaled row by row as it
// is decoded, so it is never held whole; a model is drawn as model says (see
// inputs/model_depth_input.h). Throws InputError as LoadLinkedDepthInput does.
std::vector<DepthField> LoadScaledDepthFields(const std::filesystem::path& path,
                                              DepthInputKind kind, const FieldSizesFor& sizes_for,
                                              const ModelDrawing& model = {});

// The input's picture size by default, from its header alone (a model's is
// kDefaultModelWidthPx x kDefaultModelHeightPx); the default size when the header cannot be read
// (the input fails when it is drawn).
PictureSize OwnPictureSizeOf(const std::filesystem::path& path, DepthInputKind kind);

}  // namespace dotveil
