// A stereogram drawn in the window against the one the headless run drew from the same data set.
// The two patterns differ (each is seeded from the clock), so the pictures are compared by what
// the drawing makes of any pattern: rows the drawing left alone repeat every 80 columns, and the
// shape shows as the depth that the repeat distance gives back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hosts/png_reader.h"

namespace dotveil::testing {

// Colour numbers of the 640 x 480 screen, row by row.
using ScreenColours = std::vector<std::uint8_t>;

// Of points where either picture's recovered depth is not 0, the share that must agree. The
// rest lie where a random pattern happens to repeat by chance or at the shape's edges.
inline constexpr double kMinimumDepthAgreement = 0.9;

// The same rows repeat every 80 columns in both pictures, at least one does not (a shape was
// drawn), and the depths recovered from both agree on at least kMinimumDepthAgreement of the
// shape's points.
::testing::AssertionResult SameStereogramShape(const ScreenColours& window,
                                               const StoredPng& reference);

}  // namespace dotveil::testing
