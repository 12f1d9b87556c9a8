// The palettes a screen mode starts with: the 16 standard VGA colours, and the standard VGA
// default palette of the 256-colour screen.
#pragma once

#include <array>

#include "device/screen_types.h"

namespace dotveil {

extern const std::array<Rgb6, 16> kDefaultPalette16;
extern const std::array<Rgb6, 256> kDefaultPalette256;

}  // namespace dotveil
