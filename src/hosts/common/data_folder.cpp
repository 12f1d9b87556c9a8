/*
 * Locates the data files from the running program: the kernel's link gives the executable's path,
 * and a relative path fixed at build time leads from its folder to the data.
 */
#include "hosts/common/data_folder.h"

#include <stdexcept>
#include <system_error>

namespace dotveil {

namespace {

// The running program, as the kernel names it.
constexpr const char* kOwnExecutable = "/proc/self/exe";

}  // namespace

std::filesystem::path DataFolderBeside(const std::filesystem::path& program_folder) {
  // Works on the text alone, folding ".." parts away, so the folder need not exist.
  return (program_folder / DOTVEIL_DATA_FROM_BIN).lexically_normal();
}

std::filesystem::path InstalledDataFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink(kOwnExecutable, error);
  if (error)
    throw std::runtime_error(std::string("cannot find the program's own place: ") +
                             error.message());
  return DataFolderBeside(program.parent_path());
}

}  // namespace dotveil
