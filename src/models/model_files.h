// The files assimp may open while it reads a model: the model itself, served from the bytes that
// were checked (so what is read is what was checked), and files beside it named by the model (a
// glTF's buffers, an OBJ's materials) by a plain name only. A name with a folder in it, such as
// "/etc/passwd" or "../secret.bin", is not opened: a model file does not choose what else is read.
#pragma once

#include <assimp/IOSystem.hpp>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "models/model_limits.h"

namespace dotveil {

class ModelFiles : public Assimp::IOSystem {
 public:
  // folder: where the files beside the model are; nullopt when there are none to open.
  ModelFiles(std::string model_name, std::span<const std::uint8_t> model_bytes,
             std::optional<std::filesystem::path> folder, const ModelLimits& limits);

  bool Exists(const char* name) const override;
  char getOsSeparator() const override { return '/'; }
  Assimp::IOStream* Open(const char* name, const char* mode) override;
  void Close(Assimp::IOStream* stream) override;

 private:
  // The file beside the model a name stands for; nullopt when it names another place.
  std::optional<std::filesystem::path> BesideModel(std::string_view name) const;

  std::string model_name_;
  std::span<const std::uint8_t> model_bytes_;
  std::optional<std::filesystem::path> folder_;
  ModelLimits limits_;
};

}  // namespace dotveil
