// A picture's stereo views over a depth map written to one file: side by side or as an anaglyph
// (a PNG), or as a wiggle (an animated WebP or GIF, the two views alternating).
#pragma once

#include <filesystem>

#include "animation/frame_sink.h"
#include "animation/stereo_views.h"
#include "sirds/stereo_geometry.h"

namespace dotveil {

enum class StereoOutput { kSideBySide, kAnaglyph, kWiggle };

// The map is scaled to the picture's size. swapped: the two views swapped, for crossed eyes (the
// right view on the left side by side, and first in a wiggle). Throws InputError (the map, the
// picture), AnimationError or std::runtime_error (writing the output), which is then left as it
// was.
void WriteStereoViews(const std::filesystem::path& map, const std::filesystem::path& picture,
                      StereoOutput output_kind, const StereoGeometry& geometry, bool swapped,
                      const FrameSinkOptions& sink, const std::filesystem::path& output);

}  // namespace dotveil
