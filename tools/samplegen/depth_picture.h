// A depth picture as the sample tool builds it: 320 x 200 depth levels, one byte each.
#pragma once

#include <cstdint>

#include "depth/depth_picture.h"

namespace dotveil::samplegen {

inline constexpr int kPictureWidth = kPlaneColumns;
inline constexpr int kPictureHeight = kPictureRows;
inline constexpr int kDepthLevels = 16;  // levels 0 (flat background) to 15 (nearest)

// One byte a level, the form the PCX encoder writes.
using DepthPicture = DepthGrid<std::uint8_t, kPictureRows>;

}  // namespace dotveil::samplegen
