// What a model file states about its own size, checked against its bytes before assimp reads it.
// assimp sizes its stores by a header's counts (a PLY's elements and list lengths, an OFF's
// vertices, a 3MF package's unpacked parts), so a short file claiming millions would take
// gigabytes; refused here instead, every count a file can claim is bounded by the bytes that hold
// it.
#pragma once

#include <cstdint>
#include <span>

#include "models/model_format.h"
#include "models/model_limits.h"

namespace dotveil {

// Throws ModelError naming the claim when the file is empty, larger than the limits allow, or
// states more than it holds.
void CheckModelClaims(ModelFormat format, std::span<const std::uint8_t> bytes,
                      const ModelLimits& limits);

// The PLY part of the check (a header and every list length in the body).
void CheckPlyClaims(std::span<const std::uint8_t> bytes);

}  // namespace dotveil
