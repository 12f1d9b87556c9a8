// Pictures of the screen as files: a Frame written as an 8-bit indexed PNG whose palette is the
// frame's palette widened to 8-bit levels. Used by the headless snapshots and the window host.
// Grey pictures (a depth read back out of a stereogram) are written the same way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "device/frame.h"
#include "files/replace_file.h"

namespace dotveil {

// Writes the frame to path as an 8-bit indexed PNG, one PNG pixel per frame pixel, with one
// palette entry per frame palette entry. The file appears whole or not at all: it is written
// under a temporary name first and then renamed; its resolution chunk says dpi when given.
// Throws std::runtime_error on failure.
void WriteFramePng(const Frame& frame, const std::filesystem::path& path,
                   std::optional<double> dpi = std::nullopt);
// The same in two steps (see replace_file.h): the file is written, and the returned
// replacement's Complete() puts it on disk and names it.
PendingReplacement StartFramePng(const Frame& frame, const std::filesystem::path& path,
                                 std::optional<double> dpi = std::nullopt);

// Writes width_px x height_px grey levels (0 black, 255 white), row by row, as an 8-bit grey PNG,
// whole or not at all as above. Throws std::runtime_error on failure.
void WriteGreyPng(int width_px, int height_px, std::span<const std::uint8_t> levels,
                  const std::filesystem::path& path);

}  // namespace dotveil
