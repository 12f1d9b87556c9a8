/*
 * Judges a stereogram in two stages that share nothing but a map from screen pixels to pattern
 * pixels. DrawnFrom builds the map by rendering the data set five times and joining the colours
 * read back. IsStereogramOver then holds a picture against the map, without rendering anything, so
 * one map can serve many pictures.
 */
#include "stereogram_shape.h"

#include <unordered_map>

#include "depth/data_set_files.h"
#include "device/device.h"
#include "render/stereogram_renderer.h"
#include "support/test_host.h"

namespace dotveil::testing {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kStripWidth = 80;
constexpr int kBitsPerRun = 4;  // colour numbers 0 to 15 of the 640 x 480 screen
// Four runs would give 16 bits, which end at 65535, well short of the last pixel number, 307199.
constexpr int kRuns = 5;        // 20 bits cover the 307200 pixel numbers
// A drawing of a real shape moves at least this many pixels.
constexpr int kMinimumMovedPixels = 1000;

}  // namespace

std::vector<std::int32_t> DrawnFrom(const std::filesystem::path& folder,
                                    const std::string& data_set_base, RenderMode rendering) {
  TestHost host;
  Device device(host, folder);
  device.SetScreenMode(ScreenMode::Graphics640x480);
  const DepthPlane plane1 = LoadDepthPlane(device, data_set_base + ".d1");
  const DepthPlane plane2 = LoadDepthPlane(device, data_set_base + ".d2");
  std::vector<std::int32_t> sources(static_cast<std::size_t>(kWidth) * kHeight, 0);
  for (int run = 0; run < kRuns; ++run) {
    const int shift = run * kBitsPerRun;
    // The whole screen is painted afresh for each run, since the last drawing changed it. Pixel
    // (5, 2) has the number 1285, so its colours over the five runs are 5, 0, 5, 0 and 0.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        device.screen().PlotPixel(x, y, ((y * kWidth + x) >> shift) & 15);
    // The bits join into one number only because each run moves the pixels alike: same planes,
    // same rendering, only the colours differ.
    RenderStereogram(device, rendering, plane1, plane2);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        sources[static_cast<std::size_t>(y) * kWidth + x] |= device.screen().ReadPixel(x, y)
                                                             << shift;
  }
  return sources;
}

::testing::AssertionResult IsStereogramOver(const ScreenColours& picture,
                                            const std::vector<std::int32_t>& drawn_from) {
  // The loop indexes both vectors by the same number, so their sizes must agree first.
  if (picture.size() != drawn_from.size())
    return ::testing::AssertionFailure() << "the picture is not of the 640 x 480 screen";
  // The first pixel seen for each pattern cell: the cell's colour and where it showed.
  std::unordered_map<std::int32_t, std::int32_t> first_of_cell;
  int moved = 0;
  for (std::int32_t at = 0; at < static_cast<std::int32_t>(picture.size()); ++at) {
    const std::int32_t source = drawn_from[static_cast<std::size_t>(at)];
    moved += source != at ? 1 : 0;
    // The pattern repeats every 80 columns, so columns that differ by a multiple of 80 share a
    // cell. Sources 1285 (row 2, column 5) and 1365 (row 2, column 85) both give 2 x 80 + 5 = 165.
    const std::int32_t cell = source / kWidth * kStripWidth + source % kWidth % kStripWidth;
    const auto [first, inserted] = first_of_cell.try_emplace(cell, at);
    if (inserted) continue;
    const std::uint8_t expected = picture[static_cast<std::size_t>(first->second)];
    const std::uint8_t shown = picture[static_cast<std::size_t>(at)];
    if (shown != expected)
      return ::testing::AssertionFailure()
             << "pixel (" << at % kWidth << ", " << at / kWidth << ") shows colour " << int{shown}
             << ", but pixel (" << first->second % kWidth << ", " << first->second / kWidth
             << "), drawn from the same pattern cell, shows colour " << int{expected};
  }
  // This count comes from the map, not the picture. A map that moved nothing would let the bare
  // pattern pass the colour comparison above.
  if (moved < kMinimumMovedPixels)
    return ::testing::AssertionFailure() << "the drawing moved only " << moved << " pixels";
  return ::testing::AssertionSuccess();
}

}  // namespace dotveil::testing
