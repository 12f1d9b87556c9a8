// An animation as a command asks for it: its inputs (maps in order, one depth video, or one
// model turning) and its texture (still or animated), drawn into one file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "models/model_view.h"
#include "motion/linked_animation.h"

namespace dotveil {

struct AnimationInputs {
  // The maps in order, or one depth video (a name that is no map's), or the one model turned.
  std::vector<std::string> names;
  std::optional<double> turn_deg;  // the model's turn over `frames` frames
  int frames = 0;
  ModelView view;  // the model's view at the turn's start
  std::optional<std::filesystem::path> texture;
};

// The animation drawn as DrawLinkedAnimation draws it, the picture's size the settings' or the
// first frame's, the format checked before any input is read. Returns the number of frames;
// throws as DrawLinkedAnimation does, and ModelError for a model that cannot be read.
int DrawAnimationOf(const AnimationInputs& inputs, AnimationSettings settings,
                    const std::filesystem::path& output);

}  // namespace dotveil
