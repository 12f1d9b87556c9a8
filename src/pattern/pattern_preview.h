// The pattern choice of the main menu: the kinds cycle dots, circles, squares, and the menu shows
// a preview of the current kind from its pattern file.
#pragma once

#include <cstdint>

#include "device/device.h"

namespace dotveil {

inline constexpr const char* kPatternFileNames[] = {"dotpat.dat", "circpat.dat", "squrpat.dat"};
// The preview box, corners included: 121 x 79 pixels.
inline constexpr int kPreviewLeft = 500, kPreviewTop = 168, kPreviewRight = 620,
                     kPreviewBottom = 246;
inline constexpr int kPreviewBufferWords = 2531;

const char* PatternFileName(int pattern_kind);
void ChangePattern(Device& device, std::int16_t& pattern_kind);
void ShowPatternPreview(Device& device, int pattern_kind);

}  // namespace dotveil
