/*
 * Gives a test its own directory under the system's temporary folder and removes it on
 * destruction. The constructor settles the path, and the reading, writing and listing methods then
 * resolve names against it. Files go through binary streams, so bytes pass unchanged on any
 * platform. The program's data files are copied in on request, from the folder the environment
 * names or else the one fixed at build time.
 */
#include "support/temp_folder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace dotveil::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::random_device seed;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = fs::temp_directory_path() / ("dotveil-test-" + std::to_string(seed()));
    // create_directory returns false for a directory that already exists, so a name in use leads
    // to another draw and no folder is shared.
    if (fs::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a test folder");
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // A test may have taken away its own rights to the folder; without them remove_all could not
  // empty it. The error codes keep the destructor from throwing.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

void TempFolder::Write(std::string_view name, const std::vector<std::uint8_t>& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void TempFolder::Write(std::string_view name, std::string_view text) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::vector<std::uint8_t> TempFolder::Read(std::string_view name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool TempFolder::Exists(std::string_view name) const { return fs::exists(path_ / name); }

std::vector<std::string> TempFolder::Names() const {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

fs::path ProgramDataDir() {
  const char* dir = std::getenv("DOTVEIL_DATA_DIR");
  return dir ? fs::path(dir) : fs::path(DOTVEIL_BUILD_DATA_DIR);
}

void TempFolder::CopyProgramDataFiles() const {
  for (const char* name : {"dotveil.dat", "vis.dat", "dotpat.dat", "circpat.dat", "squrpat.dat"})
    fs::copy_file(ProgramDataDir() / name, path_ / name, fs::copy_options::overwrite_existing);
}

}  // namespace dotveil::testing
