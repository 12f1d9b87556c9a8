// Any stereogram PNG as the colours a viewer sees: palette pictures by their palette's colours
// (two colour numbers of one colour look the same), grey and true colour pictures by their levels
// at the file's bit depth. Alpha plays no part.
#pragma once

#include <filesystem>

#include "hosts/batch/png_picture.h"
#include "sirds/stereo_decoder.h"

namespace dotveil {

ColourGrid ColoursOf(const PngPicture& png);

// InputError when the file is no PNG picture.
ColourGrid ReadStereogramColours(const std::filesystem::path& path);

}  // namespace dotveil
