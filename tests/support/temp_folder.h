// A fresh folder for one test, removed with everything in it when the test ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dotveil::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  void Write(std::string_view name, const std::vector<std::uint8_t>& bytes) const;
  void Write(std::string_view name, std::string_view text) const;
  std::vector<std::uint8_t> Read(std::string_view name) const;
  bool Exists(std::string_view name) const;
  // The names of the folder's entries, sorted.
  std::vector<std::string> Names() const;
  // Copies the data files that go with the program (banner, title, pattern files) from the
  // build's data folder (DOTVEIL_DATA_DIR) into this folder.
  void CopyProgramDataFiles() const;

 private:
  std::filesystem::path path_;
};

// The build's data folder: DOTVEIL_DATA_DIR, or the folder of the build these tests belong to.
std::filesystem::path ProgramDataDir();

}  // namespace dotveil::testing
