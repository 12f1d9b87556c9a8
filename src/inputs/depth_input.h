// The depth inputs of dotveil-render by their kind, each read as the interactive program reads
// it, into the two depth planes that the classic drawing draws from:
// - NAME.RDS, a data set, and NAME.PCX, a depth picture (see classic/classic_inputs.h);
// - NAME.png, a depth map (see pictures/png_depth_map.h), in the import's row mapping;
// - NAME.jpg or NAME.jpeg, a JPEG depth map read as grey, then as a grey PNG map;
// - a 3-D model (NAME.obj, .stl, .ply, .gltf, .glb, .3mf, .off), drawn by the linked drawing only
//   (see inputs/model_depth_input.h).
// The kind follows the file's extension, in any case.
#pragma once

#include <filesystem>
#include <optional>

#include "depth/depth_picture.h"
#include "pictures/pcx_layout.h"

namespace dotveil {

enum class DepthInputKind { DataSet, PcxPicture, PngDepthMap, JpegDepthMap, Model, Unknown };

DepthInputKind KindOfDepthInput(const std::filesystem::path& path);

// Throws InputError with the reason when the input cannot be read. For a PCX picture, what its
// header and data hold is put in pcx_layout when one is given (nullopt when it cannot be read).
DepthPlanes LoadDepthInput(const std::filesystem::path& path, DepthInputKind kind,
                           std::optional<PcxLayout>* pcx_layout = nullptr);
// The same, the kind told by the name.
DepthPlanes LoadDepthInput(const std::filesystem::path& path);

// A PNG or JPEG depth map (kind PngDepthMap or JpegDepthMap) as the 320 x 200 depth picture of
// levels 0..15 that the classic drawing's planes are taken from. Throws InputError with the
// reason when it cannot be read, std::invalid_argument for another kind.
DepthPicture ReadDepthMapPicture(const std::filesystem::path& path, DepthInputKind kind);

}  // namespace dotveil
