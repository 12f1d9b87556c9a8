// A stereogram to check: a 640 x 480 PNG with a palette, whose indices are the colour numbers
// of the screen it was taken from (as dotveil-render and the headless snapshots write them).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "device/screen.h"

namespace dotveil {

// The colour numbers row by row; InputError when the file is no such picture.
std::vector<std::uint8_t> ReadStereogramPng(const std::filesystem::path& path);

}  // namespace dotveil
