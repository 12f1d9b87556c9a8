// The two inputs of the look measures read from files: a stereogram PNG as luminance or as
// colours, and its depth map as the linked drawing reads it (0 far, 1 near), at the stereogram's
// size.
#pragma once

#include <filesystem>

#include "pictures/png_picture.h"
#include "lookmeasure/hidden_links.h"
#include "lookmeasure/look_measures.h"
#include "sirds/depth_field.h"

namespace dotveil::look {

// The luminance of each pixel on the scale of 8-bit samples: red, green and blue (or a
// palette's colours) weighted 0.299, 0.587 and 0.114, grey as it is, both scaled by 255 over the
// largest sample of the picture's bit depth; alpha is left out.
LuminanceGrid LuminanceOf(const PngPicture& picture);
// Throws InputError with the reason when the file is not a readable PNG.
LuminanceGrid ReadLuminance(const std::filesystem::path& path);

// Each pixel's colour as one number (a palette's colour, grey or red, green and blue), alpha left
// out. Throws InputError with the reason when the file is not a readable PNG.
ColourKeyGrid ReadColourKeys(const std::filesystem::path& path);

// The map read as dotveil-render --method sirds reads a depth input, scaled bilinearly to
// width_px x height_px as --check scales it when its size is another. Throws InputError with
// the reason when the map cannot be read.
DepthField ReadDepthAtSize(const std::filesystem::path& path, int width_px, int height_px);

}  // namespace dotveil::look
