// The depth maps the look is measured on: a smooth shape (a sphere) and text.
#pragma once

#include <string_view>

#include "linked/linked_render.h"
#include "sirds/depth_field.h"

namespace dotveil::look {

// A sphere standing on the far plane, centred, of radius 0.45 of the picture's shorter side:
// depth sqrt(1 - (d / r)^2) at distance d < r from the centre (pixel centres), 0 outside.
DepthField SphereDepth(const PictureSize& size);

// The words as dotveil-render --text draws them (the same letters, size and depth) at the
// default geometry of --method sirds (100 dpi, 2.5 inches, depth of field 1/3). Throws
// std::invalid_argument for words of which nothing can be drawn.
DepthField TextDepth(std::string_view words, const PictureSize& size);

}  // namespace dotveil::look
