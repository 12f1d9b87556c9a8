// Drawing the current data set's stereogram: load its two planes, render over the pattern,
// time the rendering, ring the bell, and hand over to the viewer.
#include "render/stereogram_renderer.h"

#include <cmath>

#include "device/rounding.h"
#include "render/viewer.h"

namespace dotveil {

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr std::int32_t kSecondsPerMinute = 60;

constexpr std::int16_t kFullScreenRenderMode = 1;

}  // namespace

RenderMode RenderModeOf(std::int16_t render_mode) {
  return render_mode == kFullScreenRenderMode ? RenderMode::FullScreen : RenderMode::Preview;
}

DrawingTime MeasureDrawingTime(float first_reading, float second_reading) {
  DrawingTime time;
  time.start = static_cast<std::int32_t>(RoundHalfEven(first_reading));
  double elapsed = RoundHalfEven(static_cast<double>(second_reading) - time.start);
  // The clock starts again at midnight; a drawing across it took less than a day.
  if (elapsed < 0) elapsed += kSecondsPerDay;
  time.elapsed = static_cast<std::int32_t>(elapsed);
  time.minutes = static_cast<std::int32_t>(std::floor(elapsed / kSecondsPerMinute));
  time.seconds = time.elapsed - kSecondsPerMinute * time.minutes;
  return time;
}

void DrawStereogram(Device& device, AppState& state, PaletteTable& table) {
  float first_reading = 0;
  {
    // Plane 2 first, so a data set without any plane file fails on that one.
    const DepthPlane plane2 = LoadDepthPlane(device, state.data_set.plane_names[1]);
    const DepthPlane plane1 = LoadDepthPlane(device, state.data_set.plane_names[0]);
    first_reading = device.SecondsSinceMidnight();
    RenderStereogram(device, RenderModeOf(state.render_mode), plane1, plane2);
  }  // the planes are released here, inside the timed part
  state.drawing_time = MeasureDrawingTime(first_reading, device.SecondsSinceMidnight());
  device.Beep();
  RunViewer(device, table);
}

}  // namespace dotveil
