// A model as the rasteriser takes it: triangles, three corners each, in the model's own axes.
#pragma once

#include <array>
#include <vector>

#include "models/model_format.h"

namespace dotveil {

struct MeshPoint {
  float x = 0, y = 0, z = 0;
};

using MeshTriangle = std::array<MeshPoint, 3>;

struct TriangleMesh {
  std::vector<MeshTriangle> triangles;
  Up up = Up::kY;  // the axis the file's format calls up
};

}  // namespace dotveil
