// The two renderings: point by point of the depth picture, from the right edge to the left, the
// pattern pixel under the point and every pixel a whole strip width to the left of it is copied
// sideways by the point's depth. Every copy reads the screen as the earlier copies left it, so
// the work goes through the device's own pixel operations (which also give F10 its turn).
#include "depth/data_set_files.h"
#include "device/rounding.h"
#include "pattern/pattern_generators.h"
#include "render/stereogram_renderer.h"

namespace dotveil {

namespace {

constexpr int kStrip = kPatternStripWidthPx;

// Full screen: 2 x 2 pixel blocks at even screen columns 80..560.
constexpr int kFullFirstColumn = 2 * kFirstDrawnPlaneColumn;
constexpr int kFullLastColumn = 2 * kLastDrawnPlaneColumn;

void RenderPreview(Device& device, const DepthPlane& plane1, const DepthPlane& plane2) {
  // Keeps its value where no plane is selected (picture row 100 takes the depth of row 101).
  int d = 0;
  for (int x = kLastDrawnPlaneColumn; x >= kFirstDrawnPlaneColumn; --x) {
    for (int y = kPictureRows - 1; y >= 0; --y) {
      if (y > kPictureMiddleRow && y < kPictureRows) d = plane2.at(x, y - kPlane2FirstPictureRow);
      if (y < kPictureMiddleRow) d = plane1.at(x, y);
      if (d == 0) continue;
      const int row = y + kPreviewOffsetY;
      for (int s = x + kPreviewOffsetX; s >= 0; s -= kStrip)
        device.PlotPixel(s + d, row, device.ReadPixel(s, row + 1));
    }
  }
}

void RenderFullScreen(Device& device, const DepthPlane& plane1, const DepthPlane& plane2) {
  int d = 0;
  for (int x = kFullLastColumn; x >= kFullFirstColumn; x -= 2) {
    const int c = x / 2;
    for (int y = kFullScreenLastRow; y >= 1; y -= 2) {
      const double q = y / kScreenRowsPerPictureRow;
      if (q < kPictureRows && q > kPictureMiddleRow)
        d = plane2.at(c, RoundHalfEvenToInt(q - kPictureMiddleRow));
      if (q < kPictureMiddleRow) d = plane1.at(c, RoundHalfEvenToInt(q));
      if (d == 0) continue;
      for (int s = x; s >= 0; s -= kStrip) {
        device.PlotPixel(s + d, y, device.ReadPixel(s, y));
        device.PlotPixel(s + d + 1, y + 1, device.ReadPixel(s + 1, y + 1));
        device.PlotPixel(s + d + 1, y, device.ReadPixel(s + 1, y));
        device.PlotPixel(s + d, y + 1, device.ReadPixel(s, y + 1));
      }
    }
  }
}

}  // namespace

void RenderStereogram(Device& device, RenderMode mode, const DepthPlane& plane1,
                      const DepthPlane& plane2) {
  if (mode == RenderMode::FullScreen)
    RenderFullScreen(device, plane1, plane2);
  else
    RenderPreview(device, plane1, plane2);
}

}  // namespace dotveil
