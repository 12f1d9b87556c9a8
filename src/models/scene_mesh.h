// The triangles of a scene assimp returns, each mesh placed by the transforms of the nodes that
// use it, polygons cut into fans. The scene is checked as it is taken: a face naming a vertex the
// mesh lacks, a coordinate that is not finite, no triangles at all, or more than the limit end in
// a ModelError.
#pragma once

#include <assimp/scene.h>

#include "models/model_limits.h"
#include "models/triangle_mesh.h"

namespace dotveil {

TriangleMesh MeshFromScene(const aiScene& scene, Up up, const ModelLimits& limits);

}  // namespace dotveil
