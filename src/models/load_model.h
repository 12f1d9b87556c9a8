// A model file read into triangles: checked against what it claims, read by assimp without its
// costly post-processing, and its scene checked as it is taken (see claim_check.h, scene_mesh.h).
// Every refusal is a ModelError whose message names what is wrong.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "models/model_format.h"
#include "models/model_limits.h"
#include "models/triangle_mesh.h"

namespace dotveil {

// The format comes from the file's extension; the mesh's up axis is the format's.
TriangleMesh LoadModel(const std::filesystem::path& path, const ModelLimits& limits = {});

// A model held in memory. It can name no other file: a glTF's buffers must be embedded.
TriangleMesh LoadModelFromBytes(std::span<const std::uint8_t> bytes, ModelFormat format,
                                const ModelLimits& limits = {});

}  // namespace dotveil
