// The palette rotation of the viewer: every step moves each colour one attribute down, the colour
// of attribute 0 going round to attribute 15, until a key is pressed.
#include "palette/palette_rotation.h"

#include <algorithm>

#include "palette/palette_schemes.h"

namespace dotveil {

namespace {

// Entry i takes the levels of entry i + 1 and entry 15 those that entry 0 had, in each column.
void RotateTable(PaletteTable& table) {
  for (int column = 0; column < 3; ++column) {
    const auto first = table.levels.begin() + column * kPaletteTableEntries;
    std::rotate(first, first + 1, first + kPaletteTableEntries);
  }
}

}  // namespace

void RotatePalette(Device& device, PaletteTable& table) {
  for (;;) {
    // Each step pauses first, with the last step's colours on show, then moves the colours and
    // only then looks at the keyboard.
    device.Pause(kRotationStepPause);
    RotateTable(table);
    for (int entry = 0; entry < kPaletteTableEntries; ++entry)
      ShowPaletteEntry(device, table, entry);
    if (!device.ReadKey().empty()) return;  // the key that stops the rotation is used up
  }
}

}  // namespace dotveil
