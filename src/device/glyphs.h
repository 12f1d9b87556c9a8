// Code page 437 glyphs, converted at build time from the system's VGA console fonts.
#pragma once

#include <array>
#include <cstdint>

namespace dotveil {

// Row bytes top to bottom, leftmost pixel in the most significant bit.
extern const std::array<std::array<std::uint8_t, 16>, 256> kGlyphs8x16;
extern const std::array<std::array<std::uint8_t, 8>, 256> kGlyphs8x8;

}  // namespace dotveil
