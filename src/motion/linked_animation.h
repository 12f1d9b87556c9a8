// Depth fields drawn by the linked method as the frames of one animation, in order, into one
// file. With calm dots (the default) each frame's chains of linked pixels keep the colour most of
// their pixels had in the frame before (see animation/calm_dots.h), so a row whose depth stays
// keeps every dot; with fresh dots each frame is drawn on its own from a seed of its own. The
// rows of a frame are drawn on every core, and the frame before is encoded meanwhile on a writer
// thread; the raw frames held stay a few, whatever their number.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

#include "animation/frame_sink.h"
#include "classic/classic_picture.h"
#include "linked/linked_render.h"
#include "sirds/depth_field.h"
#include "sirds/rgb_picture.h"

namespace dotveil {

struct AnimationSettings {
  LinkedSettings linked;  // its size is the frames'; its texture, when any, is still
  RenderSettings pattern;
  FrameSinkOptions sink;
  bool fresh_dots = false;
  bool progress_bar = false;  // on standard error, when it is a terminal
  int frames_expected = 0;    // for the progress bar; 0 when not known beforehand
};

// The depth of each frame in turn, at the size it is drawn at (oversampled), or none after the
// last. Throws InputError or AnimationError for a frame that cannot be read.
using DepthFrames = std::function<std::optional<DepthField>()>;
// The texture of frame k (from 0), for an animated texture.
using TextureFrames = std::function<RgbPicture(int frame)>;

// The frames drawn and written to output as its extension names; an animated texture colours
// each frame afresh from its own texture frame, as calm dots would keep the first one's colours.
// Returns the number of frames. Throws AnimationError (the output, no frame, the encoder) or
// InputError (a depth or texture frame); the output is then left as it was.
int DrawLinkedAnimation(const DepthFrames& depths, const TextureFrames& textures,
                        const AnimationSettings& settings, const std::filesystem::path& output);

// A drawn picture's colours as a frame: the palette's widened, or its true colours.
RgbFrame FrameOfLinkedPicture(const LinkedPicture& picture);

}  // namespace dotveil
