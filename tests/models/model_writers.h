// Small models written by the tests themselves in each format the library reads, from one
// indexed triangle list given in the view's axes (Y up, +Z toward the viewer). STL and 3MF files
// are written in their own Z-up axes, so that every file shows the same thing by default.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dotveil::testing_models {

struct Shape {
  std::vector<std::array<float, 3>> vertices;
  std::vector<std::array<std::uint32_t, 3>> faces;
};

Shape Sphere(int slices, int stacks);
// The box between two corners, each face two triangles.
Shape Box(std::array<float, 3> low, std::array<float, 3> high);
Shape Joined(const Shape& a, const Shape& b);
// The same shape with each vertex (x, y, z) as (x, -z, y): drawn Y up, it is the Z-up shape.
Shape ZUpAxes(const Shape& shape);

enum class FileKind {
  kObj,
  kStlBinary,
  kStlText,
  kPlyText,
  kPlyBinary,
  kOff,
  kGltfEmbedded,
  kGltfWithBin,
  kGlb,
  k3mf
};

std::string NameOf(FileKind kind);
// Writes the shape as folder/model.EXT (and model.bin beside it for a glTF with its buffer apart)
// and returns the model's path.
std::filesystem::path WriteModel(const Shape& shape, FileKind kind,
                                 const std::filesystem::path& folder);

void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
// A ZIP archive of stored (unpacked) files, as a 3MF package is.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace dotveil::testing_models
