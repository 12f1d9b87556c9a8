// A linked stereogram written as a PNG: 8-bit with a palette, or RGB for true colour, its dots
// per inch in the resolution chunk.
#pragma once

#include <filesystem>

#include "linked/linked_render.h"

namespace dotveil {

// Throws std::runtime_error when the file cannot be written.
void WriteLinkedPicture(const LinkedPicture& picture, const std::filesystem::path& path,
                        double dpi);

}  // namespace dotveil
