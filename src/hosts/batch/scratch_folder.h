// A private folder under the system's temporary folder, removed with everything in it when the
// object goes; the import of a PCX picture writes its plane files there, never beside the picture.
#pragma once

#include <filesystem>

namespace dotveil {

class ScratchFolder {
 public:
  ScratchFolder();  // throws InputError when no folder can be made
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace dotveil
