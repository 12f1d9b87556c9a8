#include "models/load_model.h"

#include <assimp/BaseImporter.h>
#include <assimp/scene.h>

#include <assimp/Importer.hpp>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "models/byte_reading.h"
#include "models/claim_check.h"
#include "models/model_error.h"
#include "models/model_files.h"
#include "models/scene_mesh.h"

namespace dotveil {

namespace {

// Leaves the importer only the readers of the format's own extension. A reader that cannot take
// the bytes would otherwise make assimp try every other reader it has on them, by content, and
// some of those trust the counts they find (a few bytes can ask for hundreds of gigabytes).
void KeepOnlyReadersOf(Assimp::Importer& importer, const std::string& extension) {
  for (std::size_t i = importer.GetImporterCount(); i-- > 0;) {
    Assimp::BaseImporter* reader = importer.GetImporter(i);
    std::set<std::string> extensions;
    reader->GetExtensionList(extensions);
    if (extensions.contains(extension)) continue;
    // An unregistered reader is no longer the importer's to delete.
    if (importer.UnregisterLoader(reader) == aiReturn_SUCCESS) delete reader;
  }
}

TriangleMesh Import(std::span<const std::uint8_t> bytes, ModelFormat format,
                    std::optional<std::filesystem::path> folder, const ModelLimits& limits) {
  CheckModelClaims(format, bytes, limits);
  const std::string name = "model." + std::string(ExtensionOf(format));
  Assimp::Importer importer;
  KeepOnlyReadersOf(importer, std::string(ExtensionOf(format)));
  importer.SetIOHandler(new ModelFiles(name, bytes, std::move(folder), limits));
  // No post-processing: polygons are cut into fans as the scene is taken, and nothing needs
  // joined vertices, normals or a validated structure that the taking does not check itself.
  const aiScene* scene = importer.ReadFile(name, 0);
  if (!scene)
    throw ModelError("the bytes are not a " + std::string(ExtensionOf(format)) +
                     " model assimp can read (" + importer.GetErrorString() + ")");
  if (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE)
    throw ModelError("the model has no triangles (assimp read an incomplete scene)");
  return MeshFromScene(*scene, DefaultUp(format), limits);
}

}  // namespace

TriangleMesh LoadModel(const std::filesystem::path& path, const ModelLimits& limits) {
  const std::optional<ModelFormat> format = ModelFormatOf(path);
  if (!format)
    throw ModelError("the extension \"" + path.extension().string() + "\" is not a model format");
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) throw ModelError("there is no such file");
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) throw ModelError("cannot read the file (" + error.message() + ")");
  if (size > limits.max_file_bytes)
    throw ModelError("the file has " + Decimal(size) + " bytes, more than the limit of " +
                     Decimal(limits.max_file_bytes));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  if (!in && size > 0) throw ModelError("cannot read the file");
  return Import(bytes, *format,
                path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path(),
                limits);
}

TriangleMesh LoadModelFromBytes(std::span<const std::uint8_t> bytes, ModelFormat format,
                                const ModelLimits& limits) {
  return Import(bytes, format, std::nullopt, limits);
}

}  // namespace dotveil
