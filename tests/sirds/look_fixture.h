// Maps, a smooth texture and measures of pictures shared by the tests of how linked pictures
// look: depth fields the tests make, the luminance of a colour, colours as decoder keys.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "device/screen_types.h"
#include "sirds/depth_field.h"
#include "sirds/linked_drawing.h"
#include "sirds/stereo_decoder.h"

namespace dotveil::testing {

// A hemisphere on the far plane, centred, of radius 0.4 of the shorter side.
DepthField SphereField(int width_px, int height_px);
// Near bars over the far plane, each from first to end - 1 in every row.
struct Bar {
  int first;
  int end;
};
DepthField BarsField(int width_px, int height_px, std::span<const Bar> bars);

// A smooth texture that repeats every 80 columns and 32 rows, no two of its pixels alike: red
// and green go round a circle along the row, blue rises down the column.
Rgb8 SmoothTexture(std::int64_t u, int v);

double Luminance(const Rgb8& colour);
Rgb8 Widened(const Rgb6& levels);

ColourGrid KeysOf(std::span<const Rgb8> pixels, int width_px, int height_px);
ColourGrid KeysOf(std::span<const std::uint8_t> pixels, int width_px, int height_px);

// Pearson's correlation of two equally long series (0 when either is constant).
double Correlation(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace dotveil::testing
