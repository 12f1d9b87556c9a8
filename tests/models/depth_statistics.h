// What the tests measure on a drawn depth field: the pixels the model covers, their middle and
// extent, and depth differences between two fields.
#pragma once

#include <vector>

#include "sirds/depth_field.h"

namespace dotveil::testing_models {

struct Coverage {
  int pixels = 0;
  double centre_x = 0, centre_y = 0;  // the mean of the covered pixels' centres
  int left = 0, right = -1, top = 0, bottom = -1;
};

// The pixels whose depth is at least `from` (above 0: the model's).
Coverage CoverageOf(const DepthField& field, double from = 1e-9);

// The given percentile (0 .. 100) of the absolute depth differences pixel by pixel.
double DifferencePercentile(const DepthField& a, const DepthField& b, double percentile);

}  // namespace dotveil::testing_models
