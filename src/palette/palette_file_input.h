// A palette file given to dotveil-render: checked before anything is drawn, and its colours for
// the linked drawing, read as the viewer's "L" key loads one (LoadPaletteTable) but without a
// screen.
#pragma once

#include <filesystem>

#include "palette/pattern_colours.h"

namespace dotveil {

// The colours the file gives over the palette the pattern leaves; InputError with the reason
// when it cannot be used.
PatternColours ReadPaletteFileColours(const std::filesystem::path& path);

// The same, only to find a bad palette file before anything is drawn.
void CheckPaletteFile(const std::filesystem::path& path);

}  // namespace dotveil
