// Any stereogram PNG as the colours a viewer sees: palette pictures by their palette's colours
// (two colour numbers of one colour look the same), grey and true colour pictures by their levels
// at the file's bit depth. Alpha plays no part.
#pragma once

#include <cstdint>
#include <filesystem>

#include "pictures/png_picture.h"
#include "sirds/colour_key.h"
#include "sirds/stereo_decoder.h"

namespace dotveil {

ColourGrid ColoursOf(const PngPicture& png);

// The largest stereogram revealed, in pixels (8K UHD, 7680 x 4320, fits): eight bytes of colour
// and four of separation a pixel while it is decoded.
inline constexpr long kMaxStereogramPixels = 36'000'000;

// InputError when the file is no PNG picture, or one of more pixels than the largest.
ColourGrid ReadStereogramColours(const std::filesystem::path& path);

}  // namespace dotveil
