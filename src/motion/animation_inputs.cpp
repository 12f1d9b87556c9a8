/*
 * Picks the source of depth frames that the inputs call for and draws it as a linked animation.
 * The source is made before the texture is read, because its size is the size the texture is read
 * at.
 */
#include "motion/animation_inputs.h"

#include "inputs/depth_input.h"
#include "models/load_model.h"
#include "motion/frame_sources.h"
#include "pictures/texture_input.h"

namespace dotveil {

namespace {

// Needs at least one name. A turn takes precedence and uses only the first name; a lone input not
// recognised as a depth input is taken as a video.
DepthFrameSource FramesOf(const AnimationInputs& inputs, const LinkedSettings& settings) {
  const std::string& first = inputs.names.front();
  if (inputs.turn_deg)
    return ModelTurnFrames(LoadModel(first), inputs.view, *inputs.turn_deg, inputs.frames,
                           settings);
  if (inputs.names.size() == 1 && KindOfDepthInput(first) == DepthInputKind::Unknown)
    return VideoDepthFrames(first, settings);
  return MapFrames(inputs.names, settings);
}

}  // namespace

int DrawAnimationOf(const AnimationInputs& inputs, AnimationSettings settings,
                    const std::filesystem::path& output) {
  AnimationFormatFor(output);  // refused before anything is read
  const DepthFrameSource source = FramesOf(inputs, settings.linked);
  settings.linked.size = source.size;
  settings.frames_expected = source.frame_count;
  // Stays empty unless the texture is animated; a still one travels in the settings instead.
  TextureFrames textures;
  if (inputs.texture && IsAnimatedTexture(*inputs.texture))
    textures = AnimatedTexture(*inputs.texture, source.size);
  else if (inputs.texture)
    settings.linked.texture = ReadTexture(*inputs.texture, source.size);
  return DrawLinkedAnimation(source.next, textures, settings, output);
}

}  // namespace dotveil
