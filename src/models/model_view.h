// How a model is seen: which of its axes is up, how it is turned, orthographic or in perspective,
// and how much depth it spans.
//
// The view's axes: x to the viewer's right, y up, z toward the viewer. The model is turned by yaw
// about the vertical axis first (positive turns its front toward the viewer's right), then by pitch
// about the horizontal axis (positive tips its top toward the viewer), then by roll about the line
// of sight (positive turns its top toward the viewer's right).
#pragma once

#include <array>
#include <optional>

#include "models/model_format.h"

namespace dotveil {

struct ModelView {
  std::optional<Up> up = std::nullopt;  // nullopt: the axis the model's format calls up
  double yaw_deg = 0;
  double pitch_deg = 0;
  double roll_deg = 0;
  // A perspective view from where the model's bounding sphere fills this angle; nullopt:
  // orthographic.
  std::optional<double> fov_deg = std::nullopt;
  // The share of the depth range the model spans (0 < relief <= 1): its nearest visible point
  // at depth 1, its farthest at 1 - 0.9 relief.
  double relief = 1;
  // Fitted to the model's bounding sphere instead of its outline and depths in this view: the
  // scale, the centre and the depth range are then the same at every turn, so that the frames of
  // a model turning neither pump nor jump.
  bool fit_sphere = false;
};

// Throws std::invalid_argument naming the value when the view has one out of its range: a turn
// that is not finite, a field of view outside 0 .. 180 degrees, a relief outside 0 .. 1.
void CheckModelView(const ModelView& view);

// Rows of the matrix that takes a point in the model's own axes (up as given) into the view's.
using ViewRotation = std::array<std::array<double, 3>, 3>;
ViewRotation ViewRotationOf(const ModelView& view, Up model_up);

}  // namespace dotveil
