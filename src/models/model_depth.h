// A model drawn as a depth field at a picture's size, fitted to the picture: centred on its
// outline's bounding box, its aspect kept, scaled so that the box fills 90 % of the picture's
// height or 90 % of its width less half the eye separation, whichever binds. Depth is linear in
// the view's z: the nearest visible point at 1, the farthest at 1 - 0.9 relief, the background at
// 0; a model whose visible points all lie at one depth is drawn at 1. Each depth is a 16-bit
// level, kept exactly.
#pragma once

#include <optional>

#include "models/model_view.h"
#include "models/triangle_mesh.h"
#include "sirds/depth_field.h"

namespace dotveil {

// How a view of the model is laid on the picture: pixels per unit of the projection plane, the
// plane's point at the picture's centre, and the view's z of depths 1 (nearest) and
// 1 - 0.9 relief (farthest). Unset depths: from the visible points, as drawn.
struct ModelFit {
  double scale = 1;
  double centre_x = 0;
  double centre_y = 0;
  std::optional<double> nearest_z;
  std::optional<double> farthest_z;
  friend bool operator==(const ModelFit&, const ModelFit&) = default;
};

// The fit RenderModelDepth draws with, of a mesh with triangles; throws as it does.
ModelFit FitOfModel(const TriangleMesh& mesh, const ModelView& view, int width_px, int height_px,
                    double eye_separation_px, unsigned threads = 0);

// Throws std::invalid_argument for a view out of range (CheckModelView), a picture of no size, or
// an eye separation that leaves no width to fit into. threads: 0 for one per core.
DepthField RenderModelDepth(const TriangleMesh& mesh, const ModelView& view, int width_px,
                            int height_px, double eye_separation_px, unsigned threads = 0);

}  // namespace dotveil
