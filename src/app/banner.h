// The banner picture of the main menu: where it lives on disk and in memory, and where the menu
// draws it. The data-file tool makes the picture to these measures.
#pragma once

#include <array>
#include <cstdint>

namespace dotveil {

inline constexpr const char* kBannerFileName = "dotveil.dat";
inline constexpr int kBannerImageWords = 8291;  // 16,582 bytes
using BannerImage = std::array<std::int16_t, kBannerImageWords>;

// Its top left corner on the 640 x 480 screen, and the room it has there: the right half's top
// panel inside the frame reaches to pixel column 631 and pixel row 143.
inline constexpr int kBannerLeft = 330;
inline constexpr int kBannerTop = 22;
inline constexpr int kBannerMaxWidthPx = 302;
inline constexpr int kBannerMaxHeightPx = 122;

}  // namespace dotveil
