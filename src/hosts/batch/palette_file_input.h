// Checking a palette file given to dotveil-render before anything is drawn; it is then taken
// as the viewer's "L" key takes one (LoadPaletteTable).
#pragma once

#include <filesystem>

namespace dotveil {

// Loads the file once, over the palette the pattern leaves, and throws InputError with the
// reason when it cannot be used; so a bad palette file is found before anything is drawn.
void CheckPaletteFile(const std::filesystem::path& path);

}  // namespace dotveil
