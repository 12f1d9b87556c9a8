#include "models/model_depth.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "models/depth_raster.h"
#include "sirds/row_bands.h"

namespace dotveil {

namespace {

// The share of the picture's height (or usable width) the model's outline fills.
constexpr double kFilledShare = 0.9;
// The depths a model of relief 1 spans below the nearest plane: from 1 down to 0.1.
constexpr double kModelDepthSpan = 0.9;
constexpr double kDepthLevels = 65535;
// Triangles a thread takes at a time while they are turned and projected.
constexpr int kTrianglesPerChunk = 4096;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Point3 {
  double x = 0, y = 0, z = 0;
};

struct Box {
  Point3 min{kInfinity, kInfinity, kInfinity};
  Point3 max{-kInfinity, -kInfinity, -kInfinity};

  void Add(const Point3& p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
  void Add(const Box& other) {
    Add(other.min);
    Add(other.max);
  }
  bool empty() const { return min.x > max.x; }
};

Point3 Turned(const ViewRotation& r, const MeshPoint& p) {
  return {r[0][0] * p.x + r[0][1] * p.y + r[0][2] * p.z,
          r[1][0] * p.x + r[1][1] * p.y + r[1][2] * p.z,
          r[2][0] * p.x + r[2][1] * p.y + r[2][2] * p.z};
}

// Where a turned point falls on the projection plane (x, y), and its nearness (z), the value
// that runs linearly across the picture: the view's z when orthographic; in perspective, one over
// the distance from the eye, which looks along -z from eye_distance in front of centre.
class Projection {
 public:
  // The eye placed where the sphere around the turned points' box fills the field of view.
  Projection(const std::optional<double>& fov_deg, const Box& turned)
      : Projection(fov_deg, CentreOf(turned), RadiusOf(turned)) {
    if (turned.empty()) perspective_ = false;
  }
  Projection(const std::optional<double>& fov_deg, const Point3& centre, double radius) {
    if (!fov_deg) return;
    perspective_ = true;
    centre_ = centre;
    const double half_angle = *fov_deg * std::numbers::pi / 360;
    eye_distance_ = radius > 0 ? radius / std::sin(half_angle) : 1;
  }
  static Point3 CentreOf(const Box& box) {
    return {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2};
  }
  static double RadiusOf(const Box& box) {
    return std::hypot(box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z) / 2;
  }
  // The radius of a sphere's outline on the projection plane.
  double OutlineRadius(double radius) const {
    if (!perspective_ || radius >= eye_distance_) return radius;
    return radius * eye_distance_ / std::sqrt(eye_distance_ * eye_distance_ - radius * radius);
  }
  Point3 operator()(const Point3& p) const {
    if (!perspective_) return p;
    const double distance = eye_distance_ - (p.z - centre_.z);
    const double shrink = eye_distance_ / distance;
    return {(p.x - centre_.x) * shrink, (p.y - centre_.y) * shrink, 1 / distance};
  }
  // The view's z of a nearness, up to a constant.
  double ZOf(double nearness) const { return perspective_ ? -1 / nearness : nearness; }

 private:
  bool perspective_ = false;
  Point3 centre_;
  double eye_distance_ = 1;
};

// The box around every corner as made by make_point, the triangles split among the threads.
template <class MakePoint>
Box BoxOf(const TriangleMesh& mesh, unsigned threads, const MakePoint& make_point) {
  const int chunks =
      static_cast<int>((mesh.triangles.size() + kTrianglesPerChunk - 1) / kTrianglesPerChunk);
  std::vector<Box> boxes(static_cast<std::size_t>(chunks));
  ForEachRowBand(
      chunks,
      [&](int first, int end) {
        for (int chunk = first; chunk < end; ++chunk) {
          Box& box = boxes[static_cast<std::size_t>(chunk)];
          const std::size_t stop = std::min(
              mesh.triangles.size(), static_cast<std::size_t>(chunk + 1) * kTrianglesPerChunk);
          for (std::size_t i = static_cast<std::size_t>(chunk) * kTrianglesPerChunk; i < stop; ++i)
            for (const MeshPoint& corner : mesh.triangles[i]) box.Add(make_point(corner));
        }
      },
      threads);
  Box all;
  for (const Box& box : boxes)
    if (!box.empty()) all.Add(box);
  return all;
}

// The scale from projection plane to pixels that fits the outline's box into the picture.
double FittingScale(const Box& outline, int width_px, int height_px, double eye_separation_px) {
  const double box_width = outline.max.x - outline.min.x;
  const double box_height = outline.max.y - outline.min.y;
  double scale = kInfinity;
  if (box_height > 0) scale = kFilledShare * height_px / box_height;
  if (box_width > 0)
    scale = std::min(scale, kFilledShare * (width_px - eye_separation_px / 2) / box_width);
  return std::isfinite(scale) ? scale : 1;
}

}  // namespace

namespace {

// The turn, the projection and the fit of a view, worked out once for a drawing.
struct ViewLayout {
  ViewRotation rotation;
  Projection project;
  ModelFit fit;
};

void CheckPicture(const ModelView& view, int width_px, int height_px, double eye_separation_px) {
  CheckModelView(view);
  if (width_px <= 0 || height_px <= 0)
    throw std::invalid_argument("the picture must have a width and a height");
  if (!(eye_separation_px >= 0) || !(width_px - eye_separation_px / 2 > 0))
    throw std::invalid_argument("the eye separation leaves no width to fit the model into");
}

ViewLayout LayoutOf(const TriangleMesh& mesh, const ModelView& view, int width_px, int height_px,
                    double eye_separation_px, unsigned threads) {
  const ViewRotation rotation = ViewRotationOf(view, mesh.up);
  const auto turn = [&](const MeshPoint& p) { return Turned(rotation, p); };
  if (!view.fit_sphere) {
    const Projection project(view.fov_deg, BoxOf(mesh, threads, turn));
    const Box outline = BoxOf(mesh, threads, [&](const MeshPoint& p) { return project(turn(p)); });
    return {rotation,
            project,
            {FittingScale(outline, width_px, height_px, eye_separation_px),
             (outline.min.x + outline.max.x) / 2, (outline.min.y + outline.max.y) / 2, std::nullopt,
             std::nullopt}};
  }
  // The sphere around the model's own box, turned with it: its outline and its depths are the
  // same whatever the turn.
  const Box own = BoxOf(mesh, threads, [](const MeshPoint& p) { return Point3{p.x, p.y, p.z}; });
  const Point3 middle = Projection::CentreOf(own);
  const double radius = Projection::RadiusOf(own);
  const Point3 centre =
      Turned(rotation, MeshPoint{static_cast<float>(middle.x), static_cast<float>(middle.y),
                                 static_cast<float>(middle.z)});
  const Projection project(view.fov_deg, centre, radius);
  const Point3 seen = project(centre);
  const double outline_radius = project.OutlineRadius(radius);
  Box outline;
  outline.Add(Point3{seen.x - outline_radius, seen.y - outline_radius, 0});
  outline.Add(Point3{seen.x + outline_radius, seen.y + outline_radius, 0});
  const double nearest = project.ZOf(project({centre.x, centre.y, centre.z + radius}).z);
  const double farthest = project.ZOf(project({centre.x, centre.y, centre.z - radius}).z);
  return {rotation,
          project,
          {FittingScale(outline, width_px, height_px, eye_separation_px), seen.x, seen.y, nearest,
           farthest}};
}

}  // namespace

ModelFit FitOfModel(const TriangleMesh& mesh, const ModelView& view, int width_px, int height_px,
                    double eye_separation_px, unsigned threads) {
  CheckPicture(view, width_px, height_px, eye_separation_px);
  return LayoutOf(mesh, view, width_px, height_px, eye_separation_px, threads).fit;
}

DepthField RenderModelDepth(const TriangleMesh& mesh, const ModelView& view, int width_px,
                            int height_px, double eye_separation_px, unsigned threads) {
  CheckPicture(view, width_px, height_px, eye_separation_px);
  DepthField field(width_px, height_px);
  if (mesh.triangles.empty()) return field;

  const ViewLayout layout = LayoutOf(mesh, view, width_px, height_px, eye_separation_px, threads);
  const Projection& project = layout.project;
  const auto projected = [&](const MeshPoint& p) { return project(Turned(layout.rotation, p)); };
  const double scale = layout.fit.scale;
  const double centre_x = layout.fit.centre_x;
  const double centre_y = layout.fit.centre_y;
  std::vector<ScreenTriangle> screen(mesh.triangles.size());
  ForEachRowBand(
      static_cast<int>((screen.size() + kTrianglesPerChunk - 1) / kTrianglesPerChunk),
      [&](int first, int end) {
        const std::size_t stop =
            std::min(screen.size(), static_cast<std::size_t>(end) * kTrianglesPerChunk);
        for (std::size_t i = static_cast<std::size_t>(first) * kTrianglesPerChunk; i < stop; ++i)
          for (int k = 0; k < 3; ++k) {
            const Point3 p = projected(mesh.triangles[i][static_cast<std::size_t>(k)]);
            screen[i].x[k] = SnapToSubpixel(width_px / 2.0 + scale * (p.x - centre_x));
            screen[i].y[k] = SnapToSubpixel(height_px / 2.0 - scale * (p.y - centre_y));
            screen[i].nearness[k] = p.z;
          }
      },
      threads);
  const std::vector<double> nearest = RasterizeNearest(screen, width_px, height_px, threads);

  double nearest_z = -kInfinity, farthest_z = kInfinity;
  for (const double nearness : nearest)
    if (nearness > -kInfinity) {
      const double z = project.ZOf(nearness);
      nearest_z = std::max(nearest_z, z);
      farthest_z = std::min(farthest_z, z);
    }
  nearest_z = layout.fit.nearest_z.value_or(nearest_z);
  farthest_z = layout.fit.farthest_z.value_or(farthest_z);
  const double span = nearest_z - farthest_z;
  for (int y = 0; y < height_px; ++y) {
    const std::span<double> row = field.row(y);
    for (int x = 0; x < width_px; ++x) {
      const double nearness = nearest[static_cast<std::size_t>(y) * width_px + x];
      if (nearness == -kInfinity) continue;
      const double below_nearest = span > 0 ? (nearest_z - project.ZOf(nearness)) / span : 0;
      const double depth = 1 - kModelDepthSpan * view.relief * std::clamp(below_nearest, 0.0, 1.0);
      row[static_cast<std::size_t>(x)] = std::round(depth * kDepthLevels) / kDepthLevels;
    }
  }
  return field;
}

}  // namespace dotveil
