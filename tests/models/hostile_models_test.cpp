// Broken and hostile model files, each refused with a ModelError that says what is wrong; claims
// larger than the file are refused by the check made before assimp reads a byte, in little memory.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>

#include "models/load_model.h"
#include "models/model_error.h"
#include "models/model_writers.h"
#include "support/address_space_limit.h"
#include "support/temp_folder.h"

namespace dotveil::testing_models {
namespace {

std::string U32(std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// A binary STL's header and count, then `triangles` triangles (all zero but the first float).
std::string BinaryStl(std::uint32_t claimed, std::uint32_t triangles, float first = 0) {
  std::string bytes = std::string(80, ' ') + U32(claimed);
  for (std::uint32_t i = 0; i < triangles; ++i) {
    std::string triangle(50, '\0');
    if (i == 0) triangle.replace(12, 4, std::string(reinterpret_cast<const char*>(&first), 4));
    triangle.replace(24, 4, std::string("\0\0\x80\x3f", 4));  // a corner at y = 1
    triangle.replace(36, 4, std::string("\0\0\x80\x3f", 4));  // and one at z = 1
    bytes += triangle;
  }
  return bytes;
}

const std::string kPlyTriangleHeader =
    "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
    "property float z\nelement face 1\nproperty list uint int vertex_indices\nend_header\n";

// The message a load ends with, or "" when it loads.
std::string RefusalOf(const std::filesystem::path& path, const ModelLimits& limits = {}) {
  try {
    LoadModel(path, limits);
  } catch (const ModelError& error) {
    return error.what();
  }
  return "";
}

struct HostileCase {
  const char* file_name;
  std::string bytes;
  const char* reason;  // a part of the message
};

const HostileCase kHostileCases[] = {
    {"points.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\n", "no triangles"},
    {"points.ply",
     "ply\nformat ascii 1.0\nelement vertex 2\nproperty float x\nproperty float y\n"
     "property float z\nend_header\n0 0 0\n1 1 1\n",
     "no triangles"},
    {"lines.obj", "v 0 0 0\nv 1 0 0\nl 1 2\n", "no triangles"},
    {"missing.ply", kPlyTriangleHeader + "0 0 0\n1 0 0\n0 1 0\n3 0 1 9\n",
     "names vertex 9, but its mesh has only 3"},
    {"missing.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 7\n",
     "names vertex 7, but the file has only 3"},
    // assimp read past the line's end here and ended the program.
    {"short_face.off", "OFF\n4 1 0\n0 0 0\n1 0 0\n1 1 0.2\n0 1 0\n41 0\n0 0 0\n1 3\n",
     "a face claims 41 corners, but its line holds 1"},
    {"missing.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n", "index out of range"},
    {"nan.obj", "v 0 0 0\nv 1 nan 0\nv 0 1 0\nf 1 2 3\n", "not finite"},
    {"infinite.ply", kPlyTriangleHeader + "0 0 0\n1 0 0\n0 1e39 0\n3 0 1 2\n", "not finite"},
    {"nan.stl", BinaryStl(1, 1, std::numeric_limits<float>::quiet_NaN()), "not finite"},
    {"claims.ply",
     "ply\nformat binary_little_endian 1.0\nelement vertex 60000000\nproperty float x\n"
     "property float y\nproperty float z\nend_header\n",
     "the header claims 60000000 vertex elements"},
    {"claims-list.ply", kPlyTriangleHeader + "0 0 0\n1 0 0\n0 1 0\n1000000000 0 1 2\n",
     "a PLY list claims 1000000000 items"},
    {"claims.off", "OFF\n60000000 60000000 0\n0 0 0\n", "the header claims 60000000 vertices"},
    {"claims.stl", BinaryStl(60000000, 1), "the header claims 60000000 triangles"},
    {"claims.glb", "glTF" + U32(2) + U32(2000000000) + U32(8) + "JSON{}      ",
     "the header claims 2000000000 bytes"},
    {"claims.3mf",
     [] {
       std::string zip = StoredZip({{"3D/3dmodel.model", "<model/>"}});
       zip.replace(zip.find(std::string("PK\1\2", 4)) + 24, 4, U32(0xFFFFFFF0u));
       return zip;
     }(),
     "unpacks to 4294967280 bytes"},
    {"noise.stl", "not a model at all, just some words", "not a stl model assimp can read"},
    {"noise.ply", "a plywood board is not a model", "not a ply model assimp can read"},
    {"noise.glb", std::string(64, '\x07'), "not a glb model assimp can read"},
    {"noise.gltf", "{\"what\": 1}", "not a gltf model assimp can read"},
    {"noise.3mf", "PK, but no archive, only some words", "not a 3MF package"},
    {"noise.off", "OF 3 1 0", "not a off model assimp can read"},
    {"empty.obj", "", "the file is empty"},
    {"empty.stl", "", "the file is empty"},
    {"empty.glb", "", "the file is empty"},
};

TEST(HostileModelsTest, EachIsRefusedWithItsReason) {
  const testing::TempFolder folder;
  for (const HostileCase& c : kHostileCases) {
    SCOPED_TRACE(c.file_name);
    folder.Write(c.file_name, c.bytes);
    EXPECT_NE(RefusalOf(folder / c.file_name).find(c.reason), std::string::npos)
        << RefusalOf(folder / c.file_name);
  }
}

TEST(HostileModelsTest, MoreTrianglesThanTheLimitAreRefused) {
  const testing::TempFolder folder;
  const Shape cube = Box({0, 0, 0}, {1, 1, 1});  // 12 triangles
  for (const FileKind kind : {FileKind::kObj, FileKind::kStlBinary, FileKind::kGlb}) {
    SCOPED_TRACE(NameOf(kind));
    const std::filesystem::path path = WriteModel(cube, kind, folder.path());
    EXPECT_EQ(RefusalOf(path, {.max_triangles = 12}), "");
    EXPECT_NE(RefusalOf(path, {.max_triangles = 11}).find("the limit"), std::string::npos);
  }
  const std::filesystem::path path = WriteModel(cube, FileKind::kObj, folder.path());
  EXPECT_NE(RefusalOf(path, {.max_file_bytes = 20}).find("more than the limit of 20"),
            std::string::npos);
}

TEST(HostileModelsTest, AGltfReadsBuffersBesideItButNoFileElsewhere) {
  const testing::TempFolder folder;
  const Shape cube = Box({0, 0, 0}, {1, 1, 1});
  std::filesystem::create_directory(folder / "inner");
  const std::filesystem::path beside = WriteModel(cube, FileKind::kGltfWithBin, folder / "inner");
  EXPECT_EQ(RefusalOf(beside), "");
  // The same document naming its buffer by a path out of its folder, absolute or relative.
  std::filesystem::copy_file(folder / "inner" / "model.bin", folder / "model.bin");
  std::string document;
  {
    std::ifstream in(beside);
    std::getline(in, document, '\0');
  }
  for (const std::string& uri : {std::string("../model.bin"), (folder / "model.bin").string()}) {
    SCOPED_TRACE(uri);
    std::string elsewhere = document;
    elsewhere.replace(elsewhere.find("model.bin"), 9, uri);
    folder.Write("inner/elsewhere.gltf", elsewhere);
    EXPECT_NE(RefusalOf(folder / "inner/elsewhere.gltf"), "");
  }
}

#if DOTVEIL_ADDRESS_SPACE_LIMITS
TEST(HostileModelsDeathTest, ClaimsOfMillionsAreRefusedInLittleMemory) {
  const testing::TempFolder folder;
  for (const HostileCase& c : kHostileCases)
    if (std::string_view(c.file_name).starts_with("claims")) {
      SCOPED_TRACE(c.file_name);
      folder.Write(c.file_name, c.bytes);
      EXPECT_EXIT(
          {
            testing::LimitAddressSpaceGrowth(64 * testing::kMebibyte);
            // The check's own reason: assimp, short of memory, would end with another.
            std::_Exit(RefusalOf(folder / c.file_name).find(c.reason) == std::string::npos);
          },
          ::testing::ExitedWithCode(0), "");
    }
}
#endif

}  // namespace
}  // namespace dotveil::testing_models
