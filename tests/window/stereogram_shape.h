// A stereogram drawn in the window, judged without knowing its pattern. The pattern differs from
// any other run's (it is seeded from the clock), but the drawing only moves pattern pixels
// about: which pixel of the pattern ends where follows from the data set alone. So every window
// pixel that the drawing filled from the same pattern cell (the same row, the same column of the
// 80-column strip) must show the same colour. A window that showed the bare pattern, another
// shape, or a shape at another depth breaks this in many places.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "render/stereogram_renderer.h"

namespace dotveil::testing {

// Colour numbers of the 640 x 480 screen, row by row.
using ScreenColours = std::vector<std::uint8_t>;

// For each pixel of the 640 x 480 screen, the number (y x 640 + x) of the pixel of the pattern
// whose colour the drawing of the data set SPHERE in folder leaves there. Worked out by the
// program's own renderer, run over screens that hold the pixel numbers four bits at a time.
std::vector<std::int32_t> DrawnFrom(const std::filesystem::path& folder,
                                    const std::string& data_set_base, RenderMode rendering);

// Every group of pixels drawn from one pattern cell shows one colour, and the drawing moved
// pixels (the check is not the bare pattern's).
::testing::AssertionResult IsStereogramOver(const ScreenColours& picture,
                                            const std::vector<std::int32_t>& drawn_from);

}  // namespace dotveil::testing
