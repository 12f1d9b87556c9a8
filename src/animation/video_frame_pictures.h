// A decoded video frame as the pictures a drawing takes: its depths or its colours.
#pragma once

#include "animation/rgb_frame.h"
#include "sirds/depth_field.h"

struct AVFrame;

namespace dotveil {

// The frame's luminance as depth, 0 to 1, the largest level of its bit depth being 1: the luma
// of a YUV or grey frame as stored, (299 R + 587 G + 114 B) / 1000 of an RGB one, so that a grey
// level comes back as itself. A frame marked as limited range (luma 16 to 235 at 8 bits) is
// widened to the whole of 0 to 1 first, so that its black is the far plane and its white the
// near one. Throws AnimationError for a frame of floating-point samples.
DepthField DepthOfFrame(const AVFrame& frame);

// The frame's colours at 8 bits a primary; exact for a frame of 8-bit RGB.
RgbFrame RgbOfFrame(const AVFrame& frame);

}  // namespace dotveil
