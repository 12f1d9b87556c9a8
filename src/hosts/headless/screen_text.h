// The characters of the active screen's text cells as UTF-8 lines, for the headless `text`
// command and for tests that read what the program wrote.
#pragma once

#include <filesystem>
#include <string>

#include "device/screen.h"

namespace dotveil {

// One line per text row (25 or 30 rows of 80 columns, or 25 of 40), every cell as its code
// page 437 character in UTF-8, blanks kept, each line ended by a line feed.
std::string ScreenText(const Screen& screen);

// Writes ScreenText to path, whole or not at all. Throws std::runtime_error on failure.
void WriteScreenText(const Screen& screen, const std::filesystem::path& path);

}  // namespace dotveil
