// A model drawn as a depth field at a picture's size, fitted to the picture: centred on its
// outline's bounding box, its aspect kept, scaled so that the box fills 90 % of the picture's
// height or 90 % of its width less half the eye separation, whichever binds. Depth is linear in
// the view's z: the nearest visible point at 1, the farthest at 1 - 0.9 relief, the background at
// 0; a model whose visible points all lie at one depth is drawn at 1. Each depth is a 16-bit
// level, kept exactly.
#pragma once

#include "models/model_view.h"
#include "models/triangle_mesh.h"
#include "sirds/depth_field.h"

namespace dotveil {

// Throws std::invalid_argument for a view out of range (CheckModelView), a picture of no size, or
// an eye separation that leaves no width to fit into. threads: 0 for one per core.
DepthField RenderModelDepth(const TriangleMesh& mesh, const ModelView& view, int width_px,
                            int height_px, double eye_separation_px, unsigned threads = 0);

}  // namespace dotveil
