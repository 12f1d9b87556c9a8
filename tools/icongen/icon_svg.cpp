/*
 * Turns the icon's colour numbers into SVG text by scanning each row from left to right and
 * writing one rectangle, one pixel high, for each run of equal numbers. Colours are looked up in
 * the palette only when a run is written.
 */
#include "icon_svg.h"

#include <cstdio>

#include "device/frame.h"

namespace dotveil::icongen {

namespace {

std::string HexColour(const Rgb6& level) {
  // Room for the hash sign, six hex digits and the closing zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", WidenLevel(level.red),
                WidenLevel(level.green), WidenLevel(level.blue));
  return text;
}

}  // namespace

std::string IconSvg(const IconPicture& icon) {
  const std::string size = std::to_string(icon.size_px);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size +
                    "\" height=\"" + size + "\" viewBox=\"0 0 " + size + " " + size +
                    "\" shape-rendering=\"crispEdges\">\n";
  const auto pixel = [&icon](int x, int y) {
    return icon.pixels[static_cast<std::size_t>(y * icon.size_px + x)];
  };
  for (int y = 0; y < icon.size_px; ++y) {
    // The step is left out of the loop head because x jumps to the end of each run: a row starting
    // 5 5 5 7 gives a rectangle at 0 of width 3, and the next begins at 3.
    for (int x = 0; x < icon.size_px;) {
      const std::uint8_t colour = pixel(x, y);
      int end = x + 1;
      while (end < icon.size_px && pixel(end, y) == colour) ++end;
      svg += "  <rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
             std::to_string(end - x) + "\" height=\"1\" fill=\"" +
             HexColour(icon.palette[colour]) + "\"/>\n";
      x = end;
    }
  }
  return svg + "</svg>\n";
}

}  // namespace dotveil::icongen
