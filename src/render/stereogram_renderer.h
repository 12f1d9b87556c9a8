// Draws the current data set's stereogram over the pattern on the 640 x 480 screen, times it,
// rings the bell and hands over to the viewer.
#pragma once

#include <cstdint>
#include <span>

#include "depth/data_set_files.h"
#include "device/device.h"
#include "palette/palette_table.h"
#include "state/app_state.h"

namespace dotveil {

// Where the renderings put the depth picture. Preview: picture point (x, y) at screen
// (x + 160, y + 140). Full screen: plane column c at screen columns 2c and 2c + 1, in 2 x 2
// blocks at odd rows 1..479, about 2.4 screen rows per picture row. Both draw plane columns
// 40..280 only.
inline constexpr int kFirstDrawnPlaneColumn = 40;
inline constexpr int kLastDrawnPlaneColumn = 280;
inline constexpr int kPreviewOffsetX = 160;
inline constexpr int kPreviewOffsetY = 140;
inline constexpr int kFullScreenLastRow = 479;
inline constexpr double kScreenRowsPerPictureRow = 2.4;

enum class RenderMode { FullScreen, Preview };

// The program's render mode number: 1 is the full-screen rendering, every other value the preview.
RenderMode RenderModeOf(std::int16_t render_mode);

// Draws the data set in the state's render mode and stores the drawing time in the state.
void DrawStereogram(Device& device, AppState& state, PaletteTable& table);

// The order in which the depth points are drawn. AsWatched is the program's own, column by
// column from the right, which the user sees happen. Fastest gives the same picture bit for bit
// (the full-screen rendering row pair by row pair), for drawings that nobody watches.
enum class DrawingOrder { AsWatched, Fastest };

// One rendering on its own, over whatever the screen holds.
void RenderStereogram(Device& device, RenderMode mode, const DepthPlane& plane1,
                      const DepthPlane& plane2, DrawingOrder order = DrawingOrder::AsWatched);

// The full-screen rendering's row pairs (odd screen row y and y + 1 make pair y / 2) from
// first_pair to before end_pair, in the Fastest order, on the 640 x 480 screen's pixels. No two
// row pairs touch the same pixel, so bands of them may be drawn at once on threads of their own.
// Returns the pixel operations done, for the caller to count on the device.
inline constexpr int kFullScreenRowPairs = (kFullScreenLastRow + 1) / 2;
int RenderFullScreenRowPairs(std::span<std::uint8_t> pixels, const DepthPlane& plane1,
                             const DepthPlane& plane2, int first_pair, int end_pair);

// The drawing time from the two clock readings; a drawing past midnight counts a day on.
DrawingTime MeasureDrawingTime(float first_reading, float second_reading);

}  // namespace dotveil
