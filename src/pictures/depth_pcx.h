// A depth picture written as the PCX file that the interactive program's import reads: the
// 128-byte header of a 320 x 200 picture of one plane of 8 bits per pixel, run-coded rows of depth
// levels 0 to 15, and a 256-colour palette at the end holding the import's depth ramp (for other
// picture viewers; the import itself never reads it).
#pragma once

#include <cstdint>
#include <vector>

#include "depth/depth_picture.h"

namespace dotveil {

// The picture's levels, each kept within 0..15 (a lower one written as 0, a higher one as 15).
std::vector<std::uint8_t> EncodeDepthPcx(const DepthPicture& picture);

}  // namespace dotveil
