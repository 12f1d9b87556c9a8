// A PNG depth map turned into the 320 x 200 depth picture that an import would read off the
// screen. Levels: grey (of any bit depth, alpha ignored) as round(grey x 15 / largest grey);
// red, green and blue first made one grey by their luminance; a palette picture's indices as they
// are, above 15 taken as 15. A picture of another size is scaled by nearest neighbour: picture
// point (x, y) takes the map's pixel (floor(x w / 320), floor(y h / 200)).
#pragma once

#include <filesystem>

#include "depth/depth_picture.h"
#include "pictures/png_picture.h"

namespace dotveil {

inline constexpr int kDeepestLevel = 15;
// The luminance of red, green and blue levels (ITU-R BT.601 weights).
inline constexpr double kRedLuminance = 0.299;
inline constexpr double kGreenLuminance = 0.587;
inline constexpr double kBlueLuminance = 0.114;

// The depth level of the map's pixel (x, y).
int DepthLevelAt(const PngPicture& map, int x, int y);
DepthPicture DepthPictureOfPng(const PngPicture& map);
// ReadPngPicture and DepthPictureOfPng; InputError for a file that is not a readable PNG.
DepthPicture ReadPngDepthMap(const std::filesystem::path& path);

}  // namespace dotveil
