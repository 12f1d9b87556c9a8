// A model turning, fitted once to its bounding sphere: the scale, the centre and the depth range
// are the same at every turn, in either projection, while fitting each view to its own outline
// (a long bar seen end on and side on) gives each turn a scale of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "models/model_depth.h"

namespace dotveil {
namespace {

// A bar four times as long as it is wide and high, as the triangles of its twelve faces' halves.
TriangleMesh Bar() {
  TriangleMesh mesh;
  const auto corner = [](int i) {
    return MeshPoint{i & 1 ? 2.0f : -2.0f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
  };
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& face : faces) {
    mesh.triangles.push_back({corner(face[0]), corner(face[1]), corner(face[2])});
    mesh.triangles.push_back({corner(face[0]), corner(face[2]), corner(face[3])});
  }
  return mesh;
}

TEST(ModelTurnFitTest, TheSphereFitIsTheSameAtEveryTurnAndTheOutlineFitIsNot) {
  const TriangleMesh bar = Bar();
  for (const std::optional<double> fov : {std::optional<double>(), std::optional<double>(40.0)}) {
    SCOPED_TRACE(fov ? "perspective" : "orthographic");
    ModelView fitted{.fov_deg = fov, .fit_sphere = true};
    ModelView own{.fov_deg = fov};
    const ModelFit first = FitOfModel(bar, fitted, 320, 200, 100);
    ASSERT_TRUE(first.nearest_z && first.farthest_z);
    EXPECT_GT(*first.nearest_z, *first.farthest_z);
    const double first_own_scale = FitOfModel(bar, own, 320, 200, 100).scale;
    bool own_scale_changed = false;
    for (const double yaw : {30.0, 90.0, 135.0, 270.0}) {
      SCOPED_TRACE(yaw);
      fitted.yaw_deg = own.yaw_deg = yaw;
      const ModelFit turned = FitOfModel(bar, fitted, 320, 200, 100);
      EXPECT_NEAR(turned.scale, first.scale, 1e-9);
      EXPECT_NEAR(turned.centre_x, first.centre_x, 1e-6);
      EXPECT_NEAR(turned.centre_y, first.centre_y, 1e-6);
      EXPECT_NEAR(*turned.nearest_z, *first.nearest_z, 1e-6);
      EXPECT_NEAR(*turned.farthest_z, *first.farthest_z, 1e-6);
      own_scale_changed |=
          std::abs(FitOfModel(bar, own, 320, 200, 100).scale - first_own_scale) > 1e-3;
      // The drawing keeps within the fit: no depth of the bar goes past the sphere's range.
      const DepthField field = RenderModelDepth(bar, fitted, 320, 200, 100);
      double nearest = 0;
      for (int y = 0; y < field.height_px(); ++y)
        for (const double z : field.row(y)) nearest = std::max(nearest, z);
      EXPECT_GT(nearest, 0.0);
      EXPECT_LE(nearest, 1.0);
    }
    EXPECT_TRUE(own_scale_changed);
  }
}

}  // namespace
}  // namespace dotveil
