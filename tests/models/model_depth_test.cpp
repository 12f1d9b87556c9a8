// Models written by the tests in every format, drawn into depth fields: the same sphere from each
// file, a cube front on and turned, the axes of a shape that is not symmetric, the fitting and the
// perspective view.
#include "models/model_depth.h"

#include <gtest/gtest.h>

#include <cmath>

#include "models/depth_statistics.h"
#include "models/load_model.h"
#include "models/model_writers.h"
#include "support/temp_folder.h"

namespace dotveil::testing_models {
namespace {

constexpr int kSide = 240;
constexpr double kDepthStep = 1.0 / 65535;

DepthField Draw(const TriangleMesh& mesh, const ModelView& view = {}, int width = kSide,
                int height = kSide, double eye_separation = 0) {
  return RenderModelDepth(mesh, view, width, height, eye_separation, 3);
}

DepthField DrawFile(const Shape& shape, FileKind kind, const ModelView& view = {}) {
  const testing::TempFolder folder;
  return Draw(LoadModel(WriteModel(shape, kind, folder.path())), view);
}

TEST(ModelDepthTest, TheSphereFromEveryFormatIsRoundCentredAndFollowsItsSurface) {
  const Shape sphere = Sphere(96, 48);
  const DepthField reference = DrawFile(sphere, FileKind::kObj);
  const Coverage covered = CoverageOf(reference);
  // Fitted to 90 % of the height: a radius of 0.45 of the side, centred.
  const double radius = 0.45 * kSide;
  EXPECT_NEAR(covered.centre_x, kSide / 2.0, 0.25);
  EXPECT_NEAR(covered.centre_y, kSide / 2.0, 0.25);
  EXPECT_NEAR(covered.pixels, std::numbers::pi * radius * radius, 0.01 * covered.pixels);
  EXPECT_NEAR(covered.right - covered.left + 1, 2 * radius, 2);
  EXPECT_NEAR(covered.bottom - covered.top + 1, 2 * radius, 2);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const double r = std::hypot(x + 0.5 - kSide / 2.0, y + 0.5 - kSide / 2.0) / radius;
      if (r < 0.9) {
        ASSERT_NEAR(reference.at(x, y), 0.1 + 0.9 * std::sqrt(1 - r * r), 0.01) << x << "," << y;
      } else if (r > 1.01) {
        ASSERT_EQ(reference.at(x, y), 0) << x << "," << y;
      }
    }
  for (const FileKind kind : {FileKind::kStlBinary, FileKind::kStlText, FileKind::kPlyText,
                              FileKind::kPlyBinary, FileKind::kOff, FileKind::kGltfEmbedded,
                              FileKind::kGltfWithBin, FileKind::kGlb, FileKind::k3mf}) {
    SCOPED_TRACE(NameOf(kind));
    EXPECT_LE(DifferencePercentile(DrawFile(sphere, kind), reference, 99), 0.01);
  }
}

TriangleMesh MeshOf(const Shape& shape) {
  TriangleMesh mesh;
  for (const auto& f : shape.faces) {
    MeshTriangle triangle;
    for (int k = 0; k < 3; ++k) {
      const auto& v = shape.vertices[f[static_cast<std::size_t>(k)]];
      triangle[static_cast<std::size_t>(k)] = {v[0], v[1], v[2]};
    }
    mesh.triangles.push_back(triangle);
  }
  return mesh;
}

const Shape kCube = Box({-1, -1, -1}, {1, 1, 1});

TEST(ModelDepthTest, ACubeFrontOnIsOneFlatFaceAtTheNearestDepth) {
  const DepthField field = Draw(MeshOf(kCube));
  const Coverage covered = CoverageOf(field);
  const int side = static_cast<int>(std::lround(0.9 * kSide));
  EXPECT_EQ(covered.right - covered.left + 1, side);
  EXPECT_EQ(covered.bottom - covered.top + 1, side);
  EXPECT_EQ(covered.pixels, side * side);
  EXPECT_EQ(CoverageOf(field, 1).pixels, covered.pixels);  // every covered pixel at depth 1
}

TEST(ModelDepthTest, ACubeTurnedByYaw45IsARoofOfTwoPlanesWithItsRidgeInTheMiddle) {
  for (const double relief : {1.0, 0.5}) {
    SCOPED_TRACE(relief);
    const DepthField field = Draw(MeshOf(kCube), {.yaw_deg = 45, .relief = relief});
    const Coverage covered = CoverageOf(field);
    const double half_width = (covered.right - covered.left + 1) / 2.0;
    const double middle = (covered.left + covered.right + 1) / 2.0;
    EXPECT_NEAR(middle, kSide / 2.0, 0.5);
    for (int x = covered.left; x <= covered.right; ++x) {
      const double from_ridge = std::abs(x + 0.5 - middle) / half_width;
      EXPECT_NEAR(field.at(x, kSide / 2), 1 - 0.9 * relief * from_ridge, 0.01) << x;
    }
    EXPECT_EQ(field.at(static_cast<int>(middle), kSide / 2), 1.0);
  }
}

// A slab with a small block on its front, in the top right corner: every turn moves the nearest
// point somewhere else.
const Shape kMarkedSlab =
    Joined(Box({-1, -1, -0.2f}, {1, 1, 0}), Box({0.5f, 0.5f, 0}, {0.9f, 0.9f, 0.4f}));

TEST(ModelDepthTest, TurnsMoveTheNearestPointWhereTheirAxesSay) {
  struct Case {
    const char* name;
    ModelView view;
    bool right, bottom;  // where the nearest pixels lie
  };
  const Case cases[] = {
      {"front", {}, true, false},
      // The front turns toward the viewer's right: the left edge comes forward.
      {"yaw +30", {.yaw_deg = 30}, false, false},
      {"yaw -30", {.yaw_deg = -30}, true, false},
      // The top tips toward the viewer: the block at the top comes forward.
      {"pitch +30", {.pitch_deg = 30}, true, false},
      {"pitch -30", {.pitch_deg = -30}, false, true},
      // The top turns toward the viewer's right: the block moves to the bottom right.
      {"roll +90", {.roll_deg = 90}, true, true},
      {"roll -90", {.roll_deg = -90}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Coverage nearest = CoverageOf(Draw(MeshOf(kMarkedSlab), c.view), 1);
    ASSERT_GT(nearest.pixels, 0);
    EXPECT_EQ(nearest.centre_x > kSide / 2.0, c.right) << nearest.centre_x;
    EXPECT_EQ(nearest.centre_y > kSide / 2.0, c.bottom) << nearest.centre_y;
  }
}

TEST(ModelDepthTest, TheUpAxisIsTheFormatsOwnUnlessTheViewNamesOne) {
  const DepthField front = Draw(MeshOf(kMarkedSlab));
  const testing::TempFolder folder;
  // STL is Z up: the file's Z-up slab looks as the Y-up one does.
  const TriangleMesh stl = LoadModel(WriteModel(kMarkedSlab, FileKind::kStlBinary, folder.path()));
  EXPECT_EQ(stl.up, Up::kZ);
  EXPECT_LE(DifferencePercentile(Draw(stl), front, 100), kDepthStep);
  // The same Z-up coordinates in an OBJ, seen Y up only when the view says Z.
  TriangleMesh z_up_obj = MeshOf(ZUpAxes(kMarkedSlab));
  EXPECT_LE(DifferencePercentile(Draw(z_up_obj, {.up = Up::kZ}), front, 100), kDepthStep);
  EXPECT_GT(DifferencePercentile(Draw(z_up_obj), front, 100), 0.5);
  // An STL seen Y up: its slab lies flat, seen edge on, the block standing on it.
  EXPECT_LT(CoverageOf(Draw(stl, {.up = Up::kY})).pixels, CoverageOf(front).pixels / 2);
}

TEST(ModelDepthTest, TheOutlineFitsTheHeightOrTheWidthLessHalfTheEyeSeparation) {
  struct Case {
    int width, height;
    double eye_separation;
    int side;  // of the square a cube front on fills
  };
  const Case cases[] = {
      {300, 200, 0, 180},    // the height binds
      {200, 300, 0, 180},    // the width binds
      {300, 300, 200, 180},  // the width less half the eye separation binds
      {300, 200, 100, 180},  // the height still binds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const Coverage covered =
        CoverageOf(Draw(MeshOf(kCube), {}, c.width, c.height, c.eye_separation));
    EXPECT_EQ(covered.right - covered.left + 1, c.side);
    EXPECT_EQ(covered.bottom - covered.top + 1, c.side);
    EXPECT_NEAR(covered.centre_x, c.width / 2.0, 0.5);
    EXPECT_NEAR(covered.centre_y, c.height / 2.0, 0.5);
  }
}

TEST(ModelDepthTest, PerspectiveDrawsTheNearerOfTwoEqualBlocksLarger) {
  const Shape blocks =
      Joined(Box({-2, -0.5f, 0}, {-1, 0.5f, 1}), Box({1, -0.5f, -3}, {2, 0.5f, -2}));
  const auto widths = [&](const ModelView& view) {
    const DepthField field = Draw(MeshOf(blocks), view, 400, 200);
    const Coverage near = CoverageOf(field, 1);
    // The far block's front face: covered, right of the middle.
    int far_width = 0;
    for (int x = 200; x < 400; ++x) far_width += field.at(x, 100) > 0;
    return std::pair<int, int>(near.right - near.left + 1, far_width);
  };
  const auto [ortho_near, ortho_far] = widths({});
  EXPECT_NEAR(ortho_near, ortho_far, 1);
  const auto [near, far] = widths({.fov_deg = 60});
  EXPECT_GT(near, 1.2 * far);
}

TEST(ModelDepthTest, AViewOutOfRangeIsRefused) {
  const TriangleMesh cube = MeshOf(kCube);
  for (const ModelView& view :
       {ModelView{.fov_deg = 0}, ModelView{.fov_deg = 180}, ModelView{.relief = 0},
        ModelView{.relief = 1.5}, ModelView{.yaw_deg = NAN}})
    EXPECT_THROW(Draw(cube, view), std::invalid_argument);
  EXPECT_THROW(Draw(cube, {}, 100, 100, 200), std::invalid_argument);
  EXPECT_THROW(Draw(cube, {}, 0, 100), std::invalid_argument);
}

}  // namespace
}  // namespace dotveil::testing_models
