// A depth field written as a 16-bit grey PNG of its size, grey round(65535 z) (z clamped to
// 0 .. 1), the form a PNG depth map is read back from at full precision: a field of 16-bit levels
// comes back exactly.
#pragma once

#include <filesystem>

#include "sirds/depth_field.h"

namespace dotveil {

// The file appears whole or not at all. Throws std::runtime_error on failure.
void WriteDepthFieldPng(const DepthField& field, const std::filesystem::path& path);

}  // namespace dotveil
