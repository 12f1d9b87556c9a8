// The depth inputs of dotveil-render, each read as the interactive program reads it, into the
// two depth planes that the renderer draws from:
// - NAME.RDS, a data set: its descriptor, then the plane files it names, from its folder;
// - NAME.PCX, a depth picture: shown from where it lies and read back from the screen exactly as
//   an import does, with nothing written anywhere (the planes stay in memory);
// - NAME.png, a depth map (see png_depth_map.h), in the import's row mapping;
// - NAME.jpg or NAME.jpeg, a JPEG depth map read as grey, then as a grey PNG map.
// The kind follows the file's extension, in any case.
#pragma once

#include <filesystem>
#include <optional>

#include "depth/depth_picture.h"
#include "hosts/batch/pcx_layout.h"

namespace dotveil {

enum class DepthInputKind { DataSet, PcxPicture, PngDepthMap, JpegDepthMap, Unknown };

DepthInputKind KindOfDepthInput(const std::filesystem::path& path);

// Throws InputError with the reason when the input cannot be read. For a PCX picture, what its
// header and data hold is put in pcx_layout when one is given (nullopt when it cannot be read).
DepthPlanes LoadDepthInput(const std::filesystem::path& path,
                           std::optional<PcxLayout>* pcx_layout = nullptr);

}  // namespace dotveil
