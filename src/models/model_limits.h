// The bounds a model file is read within, whatever it claims. Every count a file states is checked
// against the bytes that could hold it before assimp reads it, so the memory the reading takes is
// proportional to the file's size (bounded by max_file_bytes, and for a 3MF package by
// max_unpacked_bytes); the mesh kept afterwards takes 36 bytes a triangle, at most max_triangles.
#pragma once

#include <cstdint>

namespace dotveil {

struct ModelLimits {
  std::uint64_t max_triangles = 20'000'000;
  std::uint64_t max_file_bytes = std::uint64_t{1} << 30;
  // The parts of a 3MF package (a ZIP archive) together, as their directory states them unpacked.
  std::uint64_t max_unpacked_bytes = std::uint64_t{1} << 30;
};

}  // namespace dotveil
