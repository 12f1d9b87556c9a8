// What the window shows, against the screen it should show. A capture of the window is an RGB
// picture; the screen is shown in the centre as the largest 4:3 rectangle at a whole multiple of
// the mode's 4:3 size (or, in a window smaller than that, the largest 4:3 rectangle), scaled
// without smoothing, black around it. These functions map the capture back onto the screen's
// pixels and compare it with an indexed picture of the screen (a headless snap).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosts/png_reader.h"

namespace dotveil::testing {

struct RgbPicture {
  int width_px = 0;
  int height_px = 0;
  std::vector<std::uint8_t> rgb;  // three bytes a pixel, row by row
  PngColour at(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * width_px + x) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
};

// A binary PPM (P6, levels up to 255), as `import ... ppm:-` writes it; nullopt if it is not one.
std::optional<RgbPicture> ParsePpm(const std::string& bytes);

struct Rect {
  int x = 0;
  int y = 0;
  int width_px = 0;
  int height_px = 0;
  bool contains(int px, int py) const {
    return px >= x && px < x + width_px && py >= y && py < y + height_px;
  }
};

// Where a screen picture picture_width_px wide stands in a window of the given size.
Rect ScreenRectInWindow(int window_width_px, int window_height_px, int picture_width_px);

// The part of the screen that a comparison looks at, in screen pixels.
struct ScreenArea {
  enum class Kind { Whole, Only, AllBut };
  Kind kind = Kind::Whole;
  Rect rect;
  bool includes(int x, int y) const {
    return kind == Kind::Whole || (kind == Kind::Only) == rect.contains(x, y);
  }
};

struct Comparison {
  bool same = false;
  int wrong_pixels = 0;  // window pixels that show no screen pixel they cover
  std::string first_difference;
};

// Every window pixel inside the screen rectangle must show the colour of one of the screen
// pixels it covers (so the picture is whole, in place, at the right shape and not smoothed);
// every window pixel outside it must be black.
Comparison CompareWithScreen(const RgbPicture& window, const StoredPng& screen,
                             const ScreenArea& area = {});

// The screen's colour numbers read back from the window: each screen pixel taken at the centre
// of its block and matched against palette (the first entry of that colour). nullopt when a
// pixel shows a colour that the palette does not hold.
std::optional<std::vector<std::uint8_t>> ScreenColoursFromWindow(
    const RgbPicture& window, int screen_width_px, int screen_height_px,
    const std::vector<PngColour>& palette);

}  // namespace dotveil::testing
