// Any stereogram PNG as the colours a viewer sees: palette pictures by their palette's colours
// (two colour numbers of one colour look the same), grey and true colour pictures by their levels
// at the file's bit depth. Alpha plays no part.
#pragma once

#include <cstdint>
#include <filesystem>

#include "hosts/batch/png_picture.h"
#include "sirds/stereo_decoder.h"

namespace dotveil {

// One colour of levels of up to 16 bits each: equal exactly when the three levels are.
std::uint64_t ColourKey(int red, int green, int blue);

ColourGrid ColoursOf(const PngPicture& png);

// The largest stereogram revealed, in pixels (8K UHD, 7680 x 4320, fits): eight bytes of colour
// and four of separation a pixel while it is decoded.
inline constexpr long kMaxStereogramPixels = 36'000'000;

// InputError when the file is no PNG picture, or one of more pixels than the largest.
ColourGrid ReadStereogramColours(const std::filesystem::path& path);

}  // namespace dotveil
