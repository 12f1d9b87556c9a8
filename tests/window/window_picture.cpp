/*
 * Relates a capture of the window to the indexed picture of the screen that it should show.
 * ParsePpm turns the captured bytes into an RgbPicture, and ScreenRectInWindow works out where in
 * the window the screen stands. Both comparisons start from that rectangle but go opposite ways:
 * CompareWithScreen takes each window pixel back to the screen pixels under it, while
 * ScreenColoursFromWindow takes each screen pixel to one window pixel. The arithmetic is in whole
 * numbers that round down, so the order of multiplying and dividing matters.
 */
#include "window_picture.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace dotveil::testing {

namespace {

// The next number of a PPM header after blanks and comments; advances at.
std::optional<int> HeaderNumber(const std::string& bytes, std::size_t& at) {
  // Goes round again after a comment, since more blanks or another comment may follow it.
  for (;;) {
    while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
    if (at < bytes.size() && bytes[at] == '#') {
      while (at < bytes.size() && bytes[at] != '\n') ++at;
      continue;
    }
    break;
  }
  int value = 0;
  // Stops at the first character that is not a digit and leaves at there. No digits, or a number
  // too large for int, gives nullopt; a minus sign is accepted, which is why ParsePpm checks the
  // size.
  const auto [end, error] = std::from_chars(bytes.data() + at, bytes.data() + bytes.size(), value);
  if (error != std::errc{}) return std::nullopt;
  at = static_cast<std::size_t>(end - bytes.data());
  return value;
}

std::string Describe(const PngColour& colour) {
  std::ostringstream out;
  out << '(' << int{colour.red} << ',' << int{colour.green} << ',' << int{colour.blue} << ')';
  return out.str();
}

constexpr PngColour kBlack{0, 0, 0};

}  // namespace

std::optional<RgbPicture> ParsePpm(const std::string& bytes) {
  if (!bytes.starts_with("P6")) return std::nullopt;
  std::size_t at = 2;
  const std::optional<int> width = HeaderNumber(bytes, at);
  const std::optional<int> height = HeaderNumber(bytes, at);
  const std::optional<int> levels = HeaderNumber(bytes, at);
  // With exactly 255 levels a channel is one byte, which can be copied without scaling.
  if (!width || !height || !levels || *levels != 255 || *width <= 0 || *height <= 0)
    return std::nullopt;
  // Just one is skipped, because the first pixel byte may itself have the value of a blank.
  ++at;  // the one blank after the header
  const std::size_t size = static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height) * 3;
  // Keeps the copy below within the bytes. Extra bytes after the picture are ignored.
  if (bytes.size() < at + size) return std::nullopt;
  RgbPicture picture;
  picture.width_px = *width;
  picture.height_px = *height;
  picture.rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
  return picture;
}

// The picture's height plays no part, so a 320 x 200 picture is stretched to 4:3. In a 1000 x 800
// window its unit is 320 x 240 and the scale min(3, 3) = 3, which gives 960 x 720 at (20, 40).
Rect ScreenRectInWindow(int window_width_px, int window_height_px, int picture_width_px) {
  // The 4:3 size of the picture at scale 1: its width, three quarters of it as height.
  const int unit_width = picture_width_px;
  const int unit_height = picture_width_px * 3 / 4;
  const int scale = std::min(window_width_px / unit_width, window_height_px / unit_height);
  int width = unit_width * scale;
  int height = unit_height * scale;
  // Too small for scale 1. For a 320 wide picture in a 300 x 200 window, steps is min(75, 66) =
  // 66, which gives 264 x 198 at (18, 1).
  if (scale < 1) {
    const int steps = std::min(window_width_px / 4, window_height_px / 3);
    width = steps * 4;
    height = steps * 3;
  }
  return {(window_width_px - width) / 2, (window_height_px - height) / 2, width, height};
}

Comparison CompareWithScreen(const RgbPicture& window, const StoredPng& screen,
                             const ScreenArea& area) {
  const Rect place = ScreenRectInWindow(window.width_px, window.height_px, screen.width_px);
  Comparison result;
  // Counts each wrong pixel but describes just the first.
  auto note = [&](int x, int y, const std::string& what) {
    if (result.wrong_pixels++ == 0) {
      std::ostringstream out;
      out << "window pixel (" << x << ", " << y << ") " << what;
      result.first_difference = out.str();
    }
  };
  auto screen_colour = [&](int sx, int sy) {
    return screen.palette[screen.pixels[static_cast<std::size_t>(sy) * screen.width_px + sx]];
  };
  for (int y = 0; y < window.height_px; ++y) {
    for (int x = 0; x < window.width_px; ++x) {
      const PngColour shown = window.at(x, y);
      if (!place.contains(x, y)) {
        if (!(shown == kBlack))
          note(x, y, "outside the screen is " + Describe(shown) + ", not black");
        continue;
      }
      // The screen pixels that this window pixel covers.
      const int dx = x - place.x;
      const int dy = y - place.y;
      // A window pixel can cover several screen pixels when the scale is not whole. With 200 rows
      // shown on 720, window row 3 runs from 600 / 720 = 0 to 799 / 720 = 1, so either screen row
      // may give its colour. The - 1 keeps out a screen pixel that starts exactly where the window
      // pixel ends.
      const int first_x = dx * screen.width_px / place.width_px;
      const int last_x = ((dx + 1) * screen.width_px - 1) / place.width_px;
      const int first_y = dy * screen.height_px / place.height_px;
      const int last_y = ((dy + 1) * screen.height_px - 1) / place.height_px;
      bool looked = false;
      bool matched = false;
      for (int sy = first_y; sy <= last_y && !matched; ++sy)
        for (int sx = first_x; sx <= last_x && !matched; ++sx) {
          if (!area.includes(sx, sy)) continue;
          looked = true;
          matched = screen_colour(sx, sy) == shown;
        }
      // A window pixel that covers nothing inside the area is not judged. The message names the
      // first covered pixel, even if that one lies outside the area.
      if (looked && !matched) {
        std::ostringstream what;
        what << "shows " << Describe(shown) << " where screen pixel (" << first_x << ", " << first_y
             << ") has colour "
             << int{screen.pixels[static_cast<std::size_t>(first_y) * screen.width_px + first_x]}
             << ' ' << Describe(screen_colour(first_x, first_y));
        note(x, y, what.str());
      }
    }
  }
  result.same = result.wrong_pixels == 0;
  return result;
}

std::optional<std::vector<std::uint8_t>> ScreenColoursFromWindow(
    const RgbPicture& window, int screen_width_px, int screen_height_px,
    const std::vector<PngColour>& palette) {
  const Rect place = ScreenRectInWindow(window.width_px, window.height_px, screen_width_px);
  std::vector<std::uint8_t> colours(static_cast<std::size_t>(screen_width_px) * screen_height_px);
  for (int sy = 0; sy < screen_height_px; ++sy) {
    // The middle of the row's block, (sy + 1/2) / height, doubled to stay in whole numbers. With
    // 200 rows on 720, row 1 is read at 3 * 720 / 400 = 5 below the top of the rectangle.
    const int y = place.y + (2 * sy + 1) * place.height_px / (2 * screen_height_px);
    for (int sx = 0; sx < screen_width_px; ++sx) {
      const int x = place.x + (2 * sx + 1) * place.width_px / (2 * screen_width_px);
      // Entries of equal colour cannot be told apart, so the number found may be lower than the
      // one that was drawn.
      const auto entry = std::find(palette.begin(), palette.end(), window.at(x, y));
      if (entry == palette.end()) return std::nullopt;
      colours[static_cast<std::size_t>(sy) * screen_width_px + sx] =
          static_cast<std::uint8_t>(entry - palette.begin());
    }
  }
  return colours;
}

}  // namespace dotveil::testing
