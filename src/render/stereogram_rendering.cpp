// The two renderings: point by point of the depth picture, from the right edge to the left, the
// pattern pixel under the point and every pixel a whole strip width to the left of it is copied
// sideways by the point's depth. Every copy reads the screen as the earlier copies left it.
// The copies work on the screen's pixel rows directly, with the bounds of PlotPixel and
// ReadPixel kept (a copy to beyond the screen changes nothing; the row below the screen reads
// as -1 and is never written), and count as pixel operations, so the host shows the drawing as
// it goes and F10 has its turn between any two depth points.
#include <algorithm>
#include <array>
#include <cstdint>

#include "depth/data_set_files.h"
#include "device/rounding.h"
#include "pattern/pattern_generators.h"
#include "render/stereogram_renderer.h"

namespace dotveil {

namespace {

constexpr int kStrip = kPatternStripWidthPx;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// Full screen: 2 x 2 pixel blocks at even screen columns 80..560 and odd screen rows 1..479.
constexpr int kFullFirstColumn = 2 * kFirstDrawnPlaneColumn;
constexpr int kFullLastColumn = 2 * kLastDrawnPlaneColumn;
// One read and one write per copy, four copies per block.
constexpr int kStepsPerBlock = 8;
constexpr int kStepsPerPreviewCopy = 2;

// The number of strips from column s leftwards: s, s - 80, ... while at least 0.
constexpr int StripsFrom(int column) { return column / kStrip + 1; }

void PutInRow(std::uint8_t* row, int column, std::uint8_t colour) {
  if (static_cast<unsigned>(column) < static_cast<unsigned>(kScreenWidth)) row[column] = colour;
}

// The four copies of each 2 x 2 block of one full-screen depth point: for s = x, x - 80, ...,
// from columns s and s + 1 of the rows y (top) and y + 1 (bottom, null below the screen) to d
// columns further right, in the renderer's order.
void CopyBlocks(std::uint8_t* top, std::uint8_t* bottom, int x, int d) {
  for (int s = x; s >= 0; s -= kStrip) {
    const int t = s + d;
    if (bottom && t >= 0 && t + 1 < kScreenWidth) {
      top[t] = top[s];
      bottom[t + 1] = bottom[s + 1];
      top[t + 1] = top[s + 1];
      bottom[t] = bottom[s];
      continue;
    }
    PutInRow(top, t, top[s]);
    if (bottom) PutInRow(bottom, t + 1, bottom[s + 1]);
    PutInRow(top, t + 1, top[s + 1]);
    if (bottom) PutInRow(bottom, t, bottom[s]);
  }
}

// Which plane row gives the depth of the full-screen row pair at odd screen row y: row
// q = y / 2.4 of the picture. For odd y, q is never 100 or 200, so every row pair has one.
struct PlaneRow {
  const DepthPlane* plane = nullptr;
  int row = 0;
};

std::array<PlaneRow, kFullScreenRowPairs> FullScreenPlaneRows(const DepthPlane& plane1,
                                                        const DepthPlane& plane2) {
  std::array<PlaneRow, kFullScreenRowPairs> rows{};
  for (int pair = 0; pair < kFullScreenRowPairs; ++pair) {
    const double q = (2 * pair + 1) / kScreenRowsPerPictureRow;
    if (q < kPictureRows && q > kPictureMiddleRow)
      rows[pair] = {&plane2, RoundHalfEvenToInt(q - kPictureMiddleRow)};
    if (q < kPictureMiddleRow) rows[pair] = {&plane1, RoundHalfEvenToInt(q)};
  }
  return rows;
}

std::uint8_t* RowOf(std::span<std::uint8_t> pixels, int y) {
  return y < kScreenHeight ? pixels.data() + static_cast<std::size_t>(y) * kScreenWidth : nullptr;
}

void RenderPreview(Device& device, const DepthPlane& plane1, const DepthPlane& plane2) {
  const std::span<std::uint8_t> pixels = device.screen().GraphicsPixels();
  for (int x = kLastDrawnPlaneColumn; x >= kFirstDrawnPlaneColumn; --x) {
    const int first_source = x + kPreviewOffsetX;
    const int steps = kStepsPerPreviewCopy * StripsFrom(first_source);
    for (int y = kPictureRows - 1; y >= 0; --y) {
      // Picture row 100 keeps the depth of row 101, the point drawn just before it.
      const int d = y >= kPictureMiddleRow ? plane2.at(x, std::max(0, y - kPlane2FirstPictureRow))
                                           : plane1.at(x, y);
      if (d == 0) continue;
      std::uint8_t* target = RowOf(pixels, y + kPreviewOffsetY);
      const std::uint8_t* source = RowOf(pixels, y + kPreviewOffsetY + 1);
      for (int s = first_source; s >= 0; s -= kStrip) PutInRow(target, s + d, source[s]);
      device.CountPixelSteps(steps);
    }
  }
}

void RenderFullScreen(Device& device, const DepthPlane& plane1, const DepthPlane& plane2) {
  const std::array<PlaneRow, kFullScreenRowPairs> plane_rows = FullScreenPlaneRows(plane1, plane2);
  const std::span<std::uint8_t> pixels = device.screen().GraphicsPixels();
  for (int x = kFullLastColumn; x >= kFullFirstColumn; x -= 2) {
    const int c = x / 2;
    const int steps = kStepsPerBlock * StripsFrom(x);
    for (int pair = kFullScreenRowPairs - 1; pair >= 0; --pair) {
      const int d = plane_rows[pair].plane->at(c, plane_rows[pair].row);
      if (d == 0) continue;
      const int y = 2 * pair + 1;
      CopyBlocks(RowOf(pixels, y), RowOf(pixels, y + 1), x, d);
      device.CountPixelSteps(steps);
    }
  }
}

// Every depth point reads and writes only the two screen rows of its own row pair, so the row
// pairs can be drawn one after another, each with its points in the renderer's order: the same
// picture, with the two rows at hand throughout. Returns the pixel operations of the row pair.
int RenderRowPair(std::span<std::uint8_t> pixels, const PlaneRow& plane_row, int pair) {
  const int y = 2 * pair + 1;
  std::uint8_t* top = RowOf(pixels, y);
  std::uint8_t* bottom = RowOf(pixels, y + 1);
  const std::int16_t* depths =
      plane_row.plane->words().data() + static_cast<std::size_t>(plane_row.row) * kPlaneColumns;
  int steps = 0;
  for (int x = kFullLastColumn; x >= kFullFirstColumn; x -= 2) {
    const int d = depths[x / 2];
    if (d == 0) continue;
    CopyBlocks(top, bottom, x, d);
    steps += kStepsPerBlock * StripsFrom(x);
  }
  return steps;
}

void RenderFullScreenByRowPairs(Device& device, const DepthPlane& plane1,
                                const DepthPlane& plane2) {
  const std::array<PlaneRow, kFullScreenRowPairs> plane_rows = FullScreenPlaneRows(plane1, plane2);
  const std::span<std::uint8_t> pixels = device.screen().GraphicsPixels();
  for (int pair = 0; pair < kFullScreenRowPairs; ++pair)
    device.CountPixelSteps(RenderRowPair(pixels, plane_rows[pair], pair));
}

}  // namespace

int RenderFullScreenRowPairs(std::span<std::uint8_t> pixels, const DepthPlane& plane1,
                             const DepthPlane& plane2, int first_pair, int end_pair) {
  const std::array<PlaneRow, kFullScreenRowPairs> plane_rows = FullScreenPlaneRows(plane1, plane2);
  int steps = 0;
  for (int pair = std::max(first_pair, 0); pair < std::min(end_pair, kFullScreenRowPairs); ++pair)
    steps += RenderRowPair(pixels, plane_rows[pair], pair);
  return steps;
}

void RenderStereogram(Device& device, RenderMode mode, const DepthPlane& plane1,
                      const DepthPlane& plane2, DrawingOrder order) {
  if (mode == RenderMode::Preview)
    RenderPreview(device, plane1, plane2);
  else if (order == DrawingOrder::Fastest)
    RenderFullScreenByRowPairs(device, plane1, plane2);
  else
    RenderFullScreen(device, plane1, plane2);
}

}  // namespace dotveil
