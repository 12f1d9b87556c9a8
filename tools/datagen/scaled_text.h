// Big lettering from the program's own glyphs: text is printed in a spare text cell row, read
// back pixel by pixel and plotted enlarged where the picture wants it.
#pragma once

#include <functional>
#include <string_view>

#include "device/device.h"

namespace dotveil::datagen {

struct TextPlacement {
  int left = 0;  // top left pixel of the lettering's inked part
  int top = 0;
  int scale_x = 1;
  int scale_y = 1;
};

// The inked size of a text, enlarged.
struct TextSize {
  int width_px = 0;
  int height_px = 0;
};

// Colour of an inked pixel at (column, row) of the enlarged lettering.
using InkColour = std::function<int(int column, int row)>;

// The attribute at position of length steps along a ramp of attributes from first to last,
// each attribute covering an equal share.
inline int Ramp(int first, int last, int position, int length) {
  return first + position * (last - first + 1) / length;
}

// The text is printed at the given spare text row (which is blanked again afterwards); only its
// inked rows and columns are copied, so placement is by the ink, not by the cells.
TextSize MeasureText(Device& device, int spare_row, std::string_view text, int scale_x,
                     int scale_y);
void DrawScaledText(Device& device, int spare_row, std::string_view text,
                    const TextPlacement& placement, const InkColour& colour);

}  // namespace dotveil::datagen
