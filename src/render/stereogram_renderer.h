// Draws the current data set's stereogram over the pattern on the 640 x 480 screen, times it,
// rings the bell and hands over to the viewer.
#pragma once

#include "app/app_state.h"
#include "depth/data_set_files.h"
#include "device/device.h"
#include "palette/palette_table.h"

namespace dotveil {

void DrawStereogram(Device& device, AppState& state, PaletteTable& table);

// The two renderings on their own, over whatever the screen holds.
void RenderFullScreen(Device& device, const DepthPlane& plane1, const DepthPlane& plane2);
void RenderPreview(Device& device, const DepthPlane& plane1, const DepthPlane& plane2);

// The drawing time from the two clock readings; a drawing past midnight counts a day on.
DrawingTime MeasureDrawingTime(float first_reading, float second_reading);

}  // namespace dotveil
