// A 3-D model file: the input's first byte chooses the format (OBJ, STL, PLY, glTF, GLB, 3MF,
// OFF in that order, modulo their number), the rest is the file. It is checked, read by assimp,
// taken into triangles and drawn small; a ModelError is the proper answer to a bad file. A drawn
// field must keep the depth rules: the background at 0, the model between 0.1 and 1 with its
// nearest visible point at 1, every depth a 16-bit level.
#include <cmath>

#include "fuzz_entries.h"
#include "models/load_model.h"
#include "models/model_depth.h"
#include "models/model_error.h"

namespace dotveil::fuzz {

namespace {

constexpr ModelFormat kFormats[] = {ModelFormat::kObj,  ModelFormat::kStl, ModelFormat::kPly,
                                    ModelFormat::kGltf, ModelFormat::kGlb, ModelFormat::k3mf,
                                    ModelFormat::kOff};
constexpr int kWidthPx = 48;
constexpr int kHeightPx = 32;
constexpr double kEyeSeparationPx = 8;
constexpr double kFarthestModelDepth = 0.1;
constexpr double kDepthLevels = 65535;
// Small enough that a fuzzer's inputs are drawn quickly.
constexpr ModelLimits kFuzzLimits{
    .max_triangles = 100'000, .max_file_bytes = 1 << 20, .max_unpacked_bytes = 1 << 22};

}  // namespace

Outcome RunModelFile(Bytes input) {
  Outcome outcome;
  if (input.empty()) return outcome;
  const ModelFormat format = kFormats[input[0] % std::size(kFormats)];
  DepthField field;
  try {
    const TriangleMesh mesh = LoadModelFromBytes(input.subspan(1), format, kFuzzLimits);
    field = RenderModelDepth(mesh, {.yaw_deg = 20, .pitch_deg = 10}, kWidthPx, kHeightPx,
                             kEyeSeparationPx, 1);
  } catch (const ModelError& error) {
    outcome.checksum = std::string_view(error.what()).size();
    return outcome;
  }
  double nearest = 0;
  std::uint64_t checksum = 1469598103934665603u;
  for (int y = 0; y < kHeightPx; ++y)
    for (const double depth : field.row(y)) {
      const double level = depth * kDepthLevels;
      if (depth != 0 && !(depth >= kFarthestModelDepth - 1 / kDepthLevels && depth <= 1))
        outcome.broken = "a depth lies outside the model's range";
      if (level != std::round(level)) outcome.broken = "a depth is not a 16-bit level";
      nearest = std::max(nearest, depth);
      checksum = (checksum ^ static_cast<std::uint64_t>(level)) * 1099511628211u;
    }
  if (nearest != 0 && nearest != 1) outcome.broken = "the nearest visible point is not at depth 1";
  outcome.checksum = checksum;
  return outcome;
}

}  // namespace dotveil::fuzz
