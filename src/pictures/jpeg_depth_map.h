// A JPEG depth map, as depth-estimation tools write them, read with libjpeg-turbo as grey samples
// (a colour picture as its luminance), 8 bits, in the form a grey PNG is read into. The file is
// decoded scanline by scanline at its full size, so that only the rows asked for are kept.
#pragma once

#include <filesystem>

#include "pictures/png_picture.h"

namespace dotveil {

// The largest JPEG file read.
inline constexpr std::uintmax_t kMaxJpegFileBytes = std::uintmax_t{64} << 20;
// The most a progressive JPEG, whose every scan refines the whole picture, may hold of its
// coefficients while it is decoded; a larger one is refused as too large.
inline constexpr std::size_t kMaxJpegCoefficientBytes = std::size_t{64} << 20;

// Only the sampled pixels are kept (see PngSampling). Throws InputError with the reason when the
// file is missing, not a JPEG, too large or cannot be decoded.
PngPicture ReadJpegGreyPicture(const std::filesystem::path& path, const PngSampling& sampling);
// The whole picture handed over row by row as ReadPngPictureRows does, and not kept.
PngPicture ReadJpegGreyRows(const std::filesystem::path& path, const PngRowReader& reader);
// The same as 8-bit red, green and blue samples, a grey picture's three alike (for textures).
PngPicture ReadJpegRgbRows(const std::filesystem::path& path, const PngRowReader& reader);

}  // namespace dotveil
