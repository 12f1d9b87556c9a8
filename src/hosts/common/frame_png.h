// Pictures of the screen as files: a Frame written as an 8-bit indexed PNG whose palette is the
// frame's palette widened to 8-bit levels. Used by the headless snapshots and the window host.
#pragma once

#include <filesystem>

#include "device/frame.h"

namespace dotveil {

// Writes the frame to path as an 8-bit indexed PNG, one PNG pixel per frame pixel, with one
// palette entry per frame palette entry. The file appears whole or not at all: it is written
// under a temporary name first and then renamed. Throws std::runtime_error on failure.
void WriteFramePng(const Frame& frame, const std::filesystem::path& path);

}  // namespace dotveil
