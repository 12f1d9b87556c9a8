// The icon as an SVG picture: one square of the picture's size per pixel, runs of one colour in
// a row joined into one rectangle, drawn with crisp edges so it scales as the pixels it is.
#pragma once

#include <string>

#include "icon_picture.h"

namespace dotveil::icongen {

std::string IconSvg(const IconPicture& icon);

}  // namespace dotveil::icongen
