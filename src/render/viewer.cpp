// The viewer's key loop: each key is read, turned to upper case and looked up; E or Esc leaves.
#include "render/viewer.h"

#include "palette/palette_files.h"
#include "palette/palette_rotation.h"
#include "palette/palette_schemes.h"

namespace dotveil {

void RunViewer(Device& device, PaletteTable& table) {
  const Key escape = CharKey(key_char::kEscape);
  for (;;) {
    const Key key = AsciiUpper(device.WaitKey());
    if (key == "1") {
      ApplyStandardPalette(device, table);
    } else if (key == "2") {
      ApplyRandomPalette(device, table);
    } else if (key == "3") {
      ApplyGreyPalette(device, table);
    } else if (key == "R") {
      RotatePalette(device, table);
    } else if (key == "E" || key == escape) {
      return;
    } else if (key == "S") {
      SavePaletteFile(device, table);
    } else if (key == "L") {
      LoadPaletteFile(device, table);
    } else {
      device.Beep();
    }
  }
}

}  // namespace dotveil
