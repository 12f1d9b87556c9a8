// A depth field written as a 16-bit grey PNG (white near): level round(z x 65535) for depth z,
// so that a map keeps its smooth slopes to a step of 1/65535.
#pragma once

#include <filesystem>

#include "sirds/depth_field.h"

namespace dotveil::look {

// Depths outside [0, 1] are taken as the nearest end. The file appears whole or not at all.
// Throws std::runtime_error on failure.
void WriteDepthPng16(const DepthField& depth, const std::filesystem::path& path);

}  // namespace dotveil::look
