// Where an animation's frames come from, each read when its frame is drawn so that only a few
// are held: depth maps one after the other, a depth video, a model turning about its vertical
// axis; and an animated texture, numbered pictures or a video, repeated when it has fewer frames
// than the animation. Every depth frame is scaled to the first frame's size (the picture's size
// unless one is given), as a still's map is scaled to the picture.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "linked/linked_render.h"
#include "models/model_view.h"
#include "models/triangle_mesh.h"
#include "motion/linked_animation.h"

namespace dotveil {

struct DepthFrameSource {
  DepthFrames next;
  PictureSize size;     // the picture's, before oversampling
  int frame_count = 0;  // 0 when not known beforehand (a video)
};

// settings: the size (none: the first frame's own) and the oversampling. Throws InputError when
// the first map cannot be read or the picture cannot be drawn with the settings.
DepthFrameSource MapFrames(const std::vector<std::string>& maps, const LinkedSettings& settings);
// Throws AnimationError when the file is not a video FFmpeg reads.
DepthFrameSource VideoDepthFrames(const std::filesystem::path& video,
                                  const LinkedSettings& settings);
// Frame k at view.yaw_deg + turn_deg x k / frames degrees, fitted once for the whole turn; the
// size is the settings' or a model's default picture size.
DepthFrameSource ModelTurnFrames(TriangleMesh mesh, ModelView view, double turn_deg, int frames,
                                 const LinkedSettings& settings);

// Whether a texture is animated: a video (any name that is not a PNG picture's), or a PNG
// whose name has a number just before its extension that the next number's file follows.
bool IsAnimatedTexture(const std::filesystem::path& texture);
// The frames of an animated texture within the window at their top left, repeated from the first
// after the last. Throws InputError or AnimationError when one cannot be read.
TextureFrames AnimatedTexture(const std::filesystem::path& texture, const PictureSize& window);

}  // namespace dotveil
