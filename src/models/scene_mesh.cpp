/*
 * Flattens an assimp scene into one list of triangles in the scene's axes. PlacedMeshes lists each
 * mesh with the transform of the node that uses it; MeshFromScene goes over that list twice, first
 * to count and refuse, then to cut faces into triangles through CornerOf. The first pass also
 * establishes that a mesh with faces has a vertex array, which CornerOf reads without asking.
 */
#include "models/scene_mesh.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "models/byte_reading.h"
#include "models/model_error.h"

namespace dotveil {

namespace {

// A mesh as one node draws it: the mesh and the node's transform from its own axes to the scene's.
struct PlacedMesh {
  // Borrowed from the scene, which must outlive the list. A mesh used by two nodes appears twice,
  // and its triangles count twice.
  const aiMesh* mesh;
  aiMatrix4x4 transform;
};

// The meshes as the node tree places them, walked without recursion so that no depth of tree can
// run out of stack.
std::vector<PlacedMesh> PlacedMeshes(const aiScene& scene) {
  std::vector<PlacedMesh> placed;
  if (!scene.mRootNode) return placed;
  std::vector<std::pair<const aiNode*, aiMatrix4x4>> pending = {
      {scene.mRootNode, scene.mRootNode->mTransformation}};
  while (!pending.empty()) {
    // A copy, not a reference, because pop_back destroys the entry it comes from.
    const auto [node, transform] = pending.back();
    pending.pop_back();
    for (unsigned i = 0; i < node->mNumMeshes; ++i) {
      const unsigned index = node->mMeshes[i];
      if (index >= scene.mNumMeshes || !scene.mMeshes[index])
        throw ModelError("a node names mesh " + Decimal(index) + ", which does not exist");
      placed.push_back({scene.mMeshes[index], transform});
    }
    // Parent times child: a point is taken into the parent's axes first, then on to the scene's.
    // Children come off the stack last first, which affects only the order of the triangles.
    for (unsigned i = 0; i < node->mNumChildren; ++i)
      if (node->mChildren[i])
        pending.emplace_back(node->mChildren[i], transform * node->mChildren[i]->mTransformation);
  }
  return placed;
}

// Triangles a face makes: a polygon of n corners is n - 2 of them; points and lines make none.
std::uint64_t TrianglesOf(const aiFace& face) {
  // The test comes before the subtraction, which is unsigned and would wrap to a huge number for
  // fewer than two corners.
  return face.mNumIndices >= 3 ? face.mNumIndices - 2 : 0;
}

MeshPoint CornerOf(const PlacedMesh& placed, unsigned index) {
  if (index >= placed.mesh->mNumVertices)
    throw ModelError("a face names vertex " + Decimal(index) + ", but its mesh has only " +
                     Decimal(placed.mesh->mNumVertices) + " vertices");
  // The finite check follows the transform, so it catches both a bad coordinate in the file and
  // one that overflows when placed.
  const aiVector3D point = placed.transform * placed.mesh->mVertices[index];
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
    throw ModelError("vertex " + Decimal(index) + " has a coordinate that is not finite");
  return {point.x, point.y, point.z};
}

}  // namespace

TriangleMesh MeshFromScene(const aiScene& scene, Up up, const ModelLimits& limits) {
  const std::vector<PlacedMesh> placed = PlacedMeshes(scene);
  std::uint64_t count = 0;
  for (const PlacedMesh& one : placed) {
    if (one.mesh->mNumFaces > 0 && (!one.mesh->mFaces || !one.mesh->mVertices))
      throw ModelError("a mesh has faces but no vertices");
    for (unsigned f = 0; f < one.mesh->mNumFaces; ++f) count += TrianglesOf(one.mesh->mFaces[f]);
    // Checked after each mesh and before the reserve below, so a scene over the limit is refused
    // without memory being set aside for its triangles.
    if (count > limits.max_triangles)
      throw ModelError("more than " + Decimal(limits.max_triangles) + " triangles, the limit");
  }
  if (count == 0) throw ModelError("the model has no triangles (only points or lines, or nothing)");

  TriangleMesh result;
  result.up = up;
  result.triangles.reserve(static_cast<std::size_t>(count));
  for (const PlacedMesh& one : placed)
    for (unsigned f = 0; f < one.mesh->mNumFaces; ++f) {
      const aiFace& face = one.mesh->mFaces[f];
      if (face.mNumIndices < 3) continue;
      if (!face.mIndices) throw ModelError("a face has corners but no vertex numbers");
      // The fan keeps the first corner and slides along the rest: corners 0 to 4 give 0 1 2, 0 2 3
      // and 0 3 4, which keeps the polygon's winding.
      const MeshPoint first = CornerOf(one, face.mIndices[0]);
      MeshPoint previous = CornerOf(one, face.mIndices[1]);
      for (unsigned k = 2; k < face.mNumIndices; ++k) {
        const MeshPoint next = CornerOf(one, face.mIndices[k]);
        result.triangles.push_back({first, previous, next});
        previous = next;
      }
    }
  return result;
}

}  // namespace dotveil
