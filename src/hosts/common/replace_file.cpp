#include "hosts/common/replace_file.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace dotveil {

void WriteFileReplacing(const std::filesystem::path& path,
                        const std::function<std::string(std::FILE*)>& write) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file)
    throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
  std::string reason = write(file);
  if (std::fflush(file) != 0 && reason.empty()) reason = std::strerror(errno);
  if (std::fclose(file) != 0 && reason.empty()) reason = std::strerror(errno);
  std::error_code error;
  if (reason.empty()) {
    std::filesystem::rename(temporary, path, error);
    if (!error) return;
    reason = error.message();
  }
  std::filesystem::remove(temporary, error);
  throw std::runtime_error("cannot write " + path.string() + ": " + reason);
}

}  // namespace dotveil
