// The classic drawing's own depth inputs, each read as the interactive program reads it into the
// two depth planes that the renderer draws from:
// - a data set NAME.RDS: its descriptor, then the plane files it names, from its folder;
// - a PCX depth picture: shown from where it lies and read back from the screen exactly as an
//   import does, with nothing written anywhere (the planes stay in memory).
#pragma once

#include <filesystem>

#include "depth/depth_picture.h"
#include "device/file_io.h"

namespace dotveil {

// Throws InputError with the reason when the data set cannot be read.
DepthPlanes LoadDataSetInput(const std::filesystem::path& path);

// The PCX picture open as `picture`, whose folder is `folder`; InputError when it cannot be shown.
DepthPlanes LoadPcxInput(file_io::UniqueFd picture, const std::filesystem::path& folder);

}  // namespace dotveil
