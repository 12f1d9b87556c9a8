// Reading printed glyphs back from the screen and plotting them enlarged.
#include "scaled_text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace dotveil::datagen {

namespace {

// The inked pixels of a printed text, cropped to their bounding box.
struct Ink {
  int width = 0;
  int height = 0;
  std::vector<bool> on;  // width x height, row by row
  bool at(int x, int y) const { return on[static_cast<std::size_t>(y * width + x)]; }
};

// Prints the text in the spare row, finds the box around its non-zero pixels, copies that box and
// blanks the row. Whatever stood in those cells is lost.
Ink ReadInk(Device& device, int spare_row, std::string_view text) {
  const ModeGeometry& geometry = device.screen().geometry();
  const int cell_height = geometry.cell_height_px;
  // Text rows count from 1: with 16-pixel cells, row 30 starts at pixel row 464.
  const int top = (spare_row - 1) * cell_height;
  const int width = static_cast<int>(text.size()) * kCellWidthPx;
  device.SetTextColour(1);
  device.SetTextPosition(spare_row, 1);
  device.PrintText(text, TextEnding::NoBreak);
  // The box starts inside out, so the first inked pixel sets all four edges; last_x stays -1 when
  // nothing is inked, and the result is then 0 x 0.
  int first_x = width, last_x = -1, first_y = cell_height, last_y = -1;
  for (int y = 0; y < cell_height; ++y)
    for (int x = 0; x < width; ++x)
      if (device.ReadPixel(x, top + y) != 0) {
        first_x = std::min(first_x, x);
        last_x = std::max(last_x, x);
        first_y = std::min(first_y, y);
        last_y = std::max(last_y, y);
      }
  Ink ink;
  if (last_x >= 0) {
    ink.width = last_x - first_x + 1;
    ink.height = last_y - first_y + 1;
    ink.on.resize(static_cast<std::size_t>(ink.width * ink.height));
    for (int y = 0; y < ink.height; ++y)
      for (int x = 0; x < ink.width; ++x)
        ink.on[static_cast<std::size_t>(y * ink.width + x)] =
            device.ReadPixel(first_x + x, top + first_y + y) != 0;
  }
  // Printing moved the text position, so it is set again before spaces cover the same cells.
  device.SetTextPosition(spare_row, 1);
  device.PrintText(std::string(text.size(), ' '), TextEnding::NoBreak);
  return ink;
}

}  // namespace

TextSize MeasureText(Device& device, int spare_row, std::string_view text, int scale_x,
                     int scale_y) {
  const Ink ink = ReadInk(device, spare_row, text);
  return {ink.width * scale_x, ink.height * scale_y};
}

void DrawScaledText(Device& device, int spare_row, std::string_view text,
                    const TextPlacement& placement, const InkColour& colour) {
  const Ink ink = ReadInk(device, spare_row, text);
  // Division maps each enlarged pixel to its source: at scale_x 5, columns 10 to 14 read ink
  // column 2. Pixels without ink are left alone, so a shadow drawn earlier shows through.
  for (int y = 0; y < ink.height * placement.scale_y; ++y)
    for (int x = 0; x < ink.width * placement.scale_x; ++x)
      if (ink.at(x / placement.scale_x, y / placement.scale_y))
        device.PlotPixel(placement.left + x, placement.top + y, colour(x, y));
}

}  // namespace dotveil::datagen
