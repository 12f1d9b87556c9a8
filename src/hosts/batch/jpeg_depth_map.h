// A JPEG depth map, as depth-estimation tools write them, read with libjpeg-turbo as grey samples
// (a colour picture as its luminance), 8 bits, in the form a grey PNG is read into.
#pragma once

#include <filesystem>

#include "hosts/batch/png_picture.h"

namespace dotveil {

// The largest JPEG file read.
inline constexpr std::uintmax_t kMaxJpegFileBytes = std::uintmax_t{64} << 20;

// Throws InputError with the reason when the file is missing, not a JPEG, too large or cannot
// be decoded.
PngPicture ReadJpegGreyPicture(const std::filesystem::path& path);

}  // namespace dotveil
