#include "stereogram_shape.h"

#include "device/frame.h"
#include "render/depth_recovery.h"

namespace dotveil::testing {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kStripWidth = 80;

std::vector<bool> RowsRepeatingEveryStrip(const ScreenColours& colours) {
  std::vector<bool> rows(kHeight, true);
  for (int y = 0; y < kHeight; ++y)
    for (int x = kStripWidth; x < kWidth && rows[y]; ++x)
      rows[y] = colours[y * kWidth + x] == colours[y * kWidth + x - kStripWidth];
  return rows;
}

}  // namespace

::testing::AssertionResult SameStereogramShape(const ScreenColours& window,
                                               const StoredPng& reference) {
  if (reference.width_px != kWidth || reference.height_px != kHeight)
    return ::testing::AssertionFailure() << "the headless stereogram is not 640 x 480";
  if (window.size() != reference.pixels.size())
    return ::testing::AssertionFailure() << "the window's screen is not 640 x 480";
  const std::vector<bool> window_rows = RowsRepeatingEveryStrip(window);
  const std::vector<bool> reference_rows = RowsRepeatingEveryStrip(reference.pixels);
  int shape_rows = 0;
  for (int y = 0; y < kHeight; ++y) {
    if (window_rows[y] != reference_rows[y])
      return ::testing::AssertionFailure()
             << "row " << y << (window_rows[y] ? " repeats" : " does not repeat")
             << " every 80 columns in the window, but"
             << (reference_rows[y] ? " repeats" : " does not") << " in the headless picture";
    shape_rows += reference_rows[y] ? 0 : 1;
  }
  if (shape_rows == 0) return ::testing::AssertionFailure() << "no shape was drawn";

  const RecoveredDepth window_depth = RecoverDepth(window, kWidth, kHeight);
  const RecoveredDepth reference_depth = RecoverDepth(reference.pixels, kWidth, kHeight);
  long long shape_points = 0;
  long long agreeing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (window_depth.at(x, y) == 0 && reference_depth.at(x, y) == 0) continue;
      ++shape_points;
      agreeing += window_depth.at(x, y) == reference_depth.at(x, y) ? 1 : 0;
    }
  const double agreement =
      shape_points ? static_cast<double>(agreeing) / static_cast<double>(shape_points) : 0;
  if (agreement < kMinimumDepthAgreement)
    return ::testing::AssertionFailure() << "the recovered depths agree on " << agreeing << " of "
                                         << shape_points << " shape points only";
  return ::testing::AssertionSuccess() << agreement;
}

}  // namespace dotveil::testing
