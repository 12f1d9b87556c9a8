/*
 * Answers assimp's file requests: the model's own name is served from the bytes in memory, other
 * names only from files directly in the model's folder, if one was given. Exists and Open resolve
 * names alike, through PlainName and BesideModel, and a stream from Open ends in Close.
 */
#include "models/model_files.h"

#include <assimp/MemoryIOWrapper.h>

#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

namespace dotveil {

namespace {

// assimp names the files beside a model from the model's folder, which is "" or "./" here.
std::string_view PlainName(std::string_view name) {
  while (name.starts_with("./")) name.remove_prefix(2);
  return name;
}

}  // namespace

ModelFiles::ModelFiles(std::string model_name, std::span<const std::uint8_t> model_bytes,
                       std::optional<std::filesystem::path> folder, const ModelLimits& limits)
    : model_name_(std::move(model_name)),
      model_bytes_(model_bytes),
      folder_(std::move(folder)),
      limits_(limits) {}

// Turns "./a.bin" into a.bin in the folder, but gives nothing for "sub/a.bin" or "..", so no name
// leads out of that folder.
std::optional<std::filesystem::path> ModelFiles::BesideModel(std::string_view name) const {
  name = PlainName(name);
  if (!folder_ || name.empty() || name == "." || name == ".." ||
      name.find_first_of("/\\") != std::string_view::npos)
    return std::nullopt;
  return *folder_ / std::filesystem::path(std::string(name));
}

bool ModelFiles::Exists(const char* name) const {
  if (PlainName(name) == model_name_) return true;
  const std::optional<std::filesystem::path> path = BesideModel(name);
  std::error_code error;
  return path && std::filesystem::is_regular_file(*path, error);
}

Assimp::IOStream* ModelFiles::Open(const char* name, const char* mode) {
  // Read-only: "rb" passes, while "wb", "ab" and "r+" get null.
  if (std::string_view(mode).find_first_of("wa+") != std::string_view::npos) return nullptr;
  // This stream borrows the model's bytes, which must outlive it.
  if (PlainName(name) == model_name_)
    return new Assimp::MemoryIOStream(model_bytes_.data(), model_bytes_.size());
  const std::optional<std::filesystem::path> path = BesideModel(name);
  std::error_code error;
  if (!path || !std::filesystem::is_regular_file(*path, error)) return nullptr;
  const std::uintmax_t size = std::filesystem::file_size(*path, error);
  // Checked before the allocation below, which is sized by the file.
  if (error || size > limits_.max_file_bytes) return nullptr;
  std::ifstream in(*path, std::ios::binary);
  // Never empty, so the stream has a buffer to own; within the limit, so the size fits a size_t.
  auto* bytes = new std::uint8_t[static_cast<std::size_t>(size) + 1];
  in.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(size));
  // No stream owns the array yet, so a failed read must free it here.
  if (!in && size > 0) {
    delete[] bytes;
    return nullptr;
  }
  // Passing true hands the array to the stream, whose deletion in Close frees it; the spare byte
  // is not counted.
  return new Assimp::MemoryIOStream(bytes, static_cast<std::size_t>(size), true);
}

void ModelFiles::Close(Assimp::IOStream* stream) { delete stream; }

}  // namespace dotveil
