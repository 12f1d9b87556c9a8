// Writes a sample depth picture as a PCX file the program imports, through the program's own PCX
// writer (pictures/depth_pcx.h).
#pragma once

#include <cstdint>
#include <vector>

#include "depth_picture.h"
#include "pictures/depth_pcx.h"

namespace dotveil::samplegen {

inline std::vector<std::uint8_t> EncodePcx(const DepthPicture& picture) {
  dotveil::DepthPicture levels;
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) levels.at(x, y) = picture.at(x, y);
  return EncodeDepthPcx(levels);
}

}  // namespace dotveil::samplegen
