#include "render/two_thread_rendering.h"

#include <span>
#include <thread>

#include "render/stereogram_renderer.h"

namespace dotveil {

void RenderFullScreenOnTwoThreads(Device& device, const DepthPlane& plane1,
                                  const DepthPlane& plane2) {
  const std::span<std::uint8_t> pixels = device.screen().GraphicsPixels();
  constexpr int kHalf = kFullScreenRowPairs / 2;
  int top_steps = 0, bottom_steps = 0;
  {
    std::thread top(
        [&] { top_steps = RenderFullScreenRowPairs(pixels, plane1, plane2, 0, kHalf); });
    // The top half is drawn too before this returns, however the bottom half ends. (The web
    // page's library has no std::jthread, which would join by itself.)
    const struct Joined {
      std::thread& thread;
      ~Joined() { thread.join(); }
    } joined{top};
    bottom_steps = RenderFullScreenRowPairs(pixels, plane1, plane2, kHalf, kFullScreenRowPairs);
  }
  device.CountPixelSteps(top_steps + bottom_steps);
}

}  // namespace dotveil
