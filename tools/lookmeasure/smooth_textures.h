// Smooth textures for the look measures, made from a seed alone so that the same seed gives the
// same picture on every machine: a veined marble and coarse coloured blobs. Both repeat without
// a seam when tiled, as a texture tile is.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace dotveil::look {

enum class SmoothTexture { Marble, Blobs };

// The texture of the name marble or blobs into texture; false for another name.
bool SmoothTextureNamed(std::string_view name, SmoothTexture& texture);

// width_px x height_px pixels of red, green and blue bytes, row by row. Throws
// std::invalid_argument for a side below 1.
std::vector<std::uint8_t> DrawSmoothTexture(SmoothTexture texture, int width_px, int height_px,
                                            std::uint64_t seed);

}  // namespace dotveil::look
