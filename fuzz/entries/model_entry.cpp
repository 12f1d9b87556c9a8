// A 3-D model file's checks: the input's first byte chooses the format (OBJ, STL, PLY, glTF,
// GLB, 3MF, OFF in that order, modulo their number), the rest is the file, whose claims are
// checked against its size as they are before assimp reads it; a ModelError is the proper answer
// to a bad file. Then the same bytes are taken as a scene, the shape assimp hands over (meshes of
// vertices and faces, nodes that place them), which is taken into triangles and drawn small. A
// drawn field must keep the depth rules: the background at 0, the model between 0.1 and 1 with
// its nearest visible point at 1, every depth a 16-bit level. (assimp's own readers are not
// fuzzed here: their faults are the library's, and would stop every short fuzzing run.)
#include <assimp/scene.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "fuzz_entries.h"
#include "models/claim_check.h"
#include "models/model_depth.h"
#include "models/model_error.h"
#include "models/model_format.h"
#include "models/scene_mesh.h"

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

// The input's bytes read in turn, zero once they are used up.
class ByteReader {
 public:
  explicit ByteReader(Bytes bytes) : bytes_(bytes) {}
  unsigned Next() { return at_ < bytes_.size() ? bytes_[at_++] : 0u; }
  float NextFloat() {
    std::uint8_t raw[sizeof(float)] = {};
    for (std::uint8_t& byte : raw) byte = static_cast<std::uint8_t>(Next());
    float value = 0;
    std::memcpy(&value, raw, sizeof value);
    return value;
  }

 private:
  Bytes bytes_;
  std::size_t at_ = 0;
};

// A scene of up to three meshes of up to 15 vertices and 15 faces of up to four corners (which
// may name vertices the mesh lacks), placed by a root node that may name meshes the scene lacks,
// with a transform of any numbers.
std::unique_ptr<aiScene> SceneOf(Bytes bytes) {
  ByteReader in(bytes);
  auto scene = std::make_unique<aiScene>();
  scene->mNumMeshes = 1 + in.Next() % 3;
  scene->mMeshes = new aiMesh*[scene->mNumMeshes];
  for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
    aiMesh* mesh = scene->mMeshes[m] = new aiMesh();
    mesh->mNumVertices = in.Next() % 16;
    mesh->mVertices = new aiVector3D[mesh->mNumVertices];
    for (unsigned v = 0; v < mesh->mNumVertices; ++v)
      mesh->mVertices[v] = aiVector3D(in.NextFloat(), in.NextFloat(), in.NextFloat());
    mesh->mNumFaces = in.Next() % 16;
    mesh->mFaces = new aiFace[mesh->mNumFaces];
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
      aiFace& face = mesh->mFaces[f];
      face.mNumIndices = in.Next() % 5;
      face.mIndices = new unsigned[face.mNumIndices];
      for (unsigned i = 0; i < face.mNumIndices; ++i) face.mIndices[i] = in.Next() % 20;
    }
  }
  scene->mRootNode = new aiNode();
  aiNode& root = *scene->mRootNode;
  root.mNumMeshes = 1 + in.Next() % 3;
  root.mMeshes = new unsigned[root.mNumMeshes];
  for (unsigned i = 0; i < root.mNumMeshes; ++i) root.mMeshes[i] = in.Next() % 4;
  if (in.Next() & 1u)
    for (unsigned row = 0; row < 4; ++row)
      for (unsigned column = 0; column < 4; ++column)
        root.mTransformation[row][column] = in.NextFloat();
  return scene;
}

Outcome RunModelFile(Bytes input) {
  Outcome outcome;
  if (input.empty()) return outcome;
  const ModelFormat format = kFormats[input[0] % std::size(kFormats)];
  const Bytes file = input.subspan(1);
  try {
    CheckModelClaims(format, file, kFuzzLimits);
  } catch (const ModelError& error) {
    outcome.checksum = std::string_view(error.what()).size();
  }
  DepthField field;
  try {
    const TriangleMesh mesh = MeshFromScene(*SceneOf(file), DefaultUp(format), kFuzzLimits);
    field = RenderModelDepth(mesh, {.yaw_deg = 20, .pitch_deg = 10}, kWidthPx, kHeightPx,
                             kEyeSeparationPx, 1);
  } catch (const ModelError& error) {
    outcome.checksum += std::string_view(error.what()).size();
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
