// The renderings compared, bit for bit, with the renderer written pixel by pixel through
// ReadPixel and PlotPixel, point by point in the order the user sees: over random patterns and
// planes of depths of every size and sign, zeros among them, so that copies overlap, run off
// either edge of the screen and read what earlier copies wrote.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "render/stereogram_renderer.h"
#include "render_fixture.h"

namespace dotveil {
namespace {

constexpr int kStrip = kPatternStripWidthPx;

void ReferencePreview(Device& device, const DepthPlane& plane1, const DepthPlane& plane2) {
  int d = 0;
  for (int x = 280; x >= 40; --x)
    for (int y = 199; y >= 0; --y) {
      if (y > 100 && y < 200) d = plane2.at(x, y - 101);
      if (y < 100) d = plane1.at(x, y);
      if (d == 0) continue;
      for (int s = x + 160; s >= 0; s -= kStrip)
        device.PlotPixel(s + d, y + 140, device.ReadPixel(s, y + 141));
    }
}

void ReferenceFullScreen(Device& device, const DepthPlane& plane1, const DepthPlane& plane2) {
  int d = 0;
  for (int x = 560; x >= 80; x -= 2)
    for (int y = 479; y >= 1; y -= 2) {
      const double q = y / 2.4;
      const int c = x / 2;
      if (q < 200 && q > 100) d = plane2.at(c, static_cast<int>(std::nearbyint(q - 100)));
      if (q < 100) d = plane1.at(c, static_cast<int>(std::nearbyint(q)));
      if (d == 0) continue;
      for (int s = x; s >= 0; s -= kStrip) {
        device.PlotPixel(s + d, y, device.ReadPixel(s, y));
        device.PlotPixel(s + d + 1, y + 1, device.ReadPixel(s + 1, y + 1));
        device.PlotPixel(s + d + 1, y, device.ReadPixel(s + 1, y));
        device.PlotPixel(s + d, y + 1, device.ReadPixel(s, y + 1));
      }
    }
}

using Renderer = void (*)(Device&, const DepthPlane&, const DepthPlane&);

// Depths mostly small (as imported pictures hold them), some zero, some far beyond the screen.
DepthPlane RandomPlane(std::mt19937& random, int largest) {
  std::uniform_int_distribution<int> small(-3, 15), any(-largest, largest), kind(0, 9);
  DepthPlane plane;
  for (std::int16_t& value : plane.words()) {
    const int k = kind(random);
    value = static_cast<std::int16_t>(k < 3 ? 0 : k < 8 ? small(random) : any(random));
  }
  return plane;
}

std::vector<std::uint8_t> Pixels(const Screen& screen) {
  const Frame frame = screen.CurrentFrame();
  return {frame.pixels.begin(), frame.pixels.end()};
}

struct Case {
  const char* name;
  Renderer reference;
  RenderMode mode;
  DrawingOrder order;
};

TEST(RenderingReferenceTest, EveryRenderingGivesThePictureOfThePixelByPixelRenderer) {
  const Case cases[] = {
      {"full screen", ReferenceFullScreen, RenderMode::FullScreen, DrawingOrder::AsWatched},
      {"full screen, fastest", ReferenceFullScreen, RenderMode::FullScreen, DrawingOrder::Fastest},
      {"preview", ReferencePreview, RenderMode::Preview, DrawingOrder::AsWatched},
      {"preview, fastest", ReferencePreview, RenderMode::Preview, DrawingOrder::Fastest},
  };
  for (const Case& c : cases)
    for (unsigned seed = 1; seed <= 6; ++seed)
      for (const int largest : {1, 81, 700, 32767}) {
        SCOPED_TRACE(::testing::Message() << c.name << ", seed " << seed << ", depths to "
                                          << largest);
        std::mt19937 random(seed);
        const DepthPlane plane1 = RandomPlane(random, largest);
        const DepthPlane plane2 = RandomPlane(random, largest);
        testing::RenderFixture expected, actual;
        expected.FillRandomPattern(seed);
        actual.FillRandomPattern(seed);
        c.reference(expected.device(), plane1, plane2);
        RenderStereogram(actual.device(), c.mode, plane1, plane2, c.order);
        ASSERT_EQ(Pixels(actual.screen()), Pixels(expected.screen()));
      }
}

}  // namespace
}  // namespace dotveil
