// A 3-D model as the depth fields the linked drawing needs: loaded (models/load_model.h), drawn
// at the picture's size (models/model_depth.h) and scaled to the sizes wanted; and the view it is
// seen in, read from the words the command line gives for it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "models/model_view.h"
#include "pictures/map_depth_fields.h"
#include "sirds/depth_field.h"

namespace dotveil {

// The size a model is drawn at by default.
inline constexpr int kDefaultModelWidthPx = 1920;
inline constexpr int kDefaultModelHeightPx = 1080;

struct ModelDrawing {
  ModelView view;
  double eye_separation_px = 0;  // the fitting leaves half of it free across the width
  int oversampling = 1;          // the first size wanted is this many times the picture's width
  unsigned threads = 0;          // 0: one per core
};

// The words given for the view, nullopt where none is: up "y" or "z", view "YAW,PITCH[,ROLL]"
// in degrees, fov in degrees, relief a fraction above 0 and at most 1.
struct ModelViewWords {
  std::optional<std::string> up, view, fov, relief;
  bool Any() const { return up || view || fov || relief; }
};

// Throws std::invalid_argument naming the option and what it wants.
ModelView ModelViewOf(const ModelViewWords& words);

// The model drawn at the picture's size (the first size wanted, its width divided by the
// oversampling), then scaled to each size wanted as ScaleDepthField scales. sizes_for is given
// kDefaultModelWidthPx x kDefaultModelHeightPx. Throws InputError with what is wrong with the
// file, or with a picture too narrow to fit it into.
std::vector<DepthField> LoadScaledModelFields(const std::filesystem::path& path,
                                              const ModelDrawing& drawing,
                                              const FieldSizesFor& sizes_for);

}  // namespace dotveil
