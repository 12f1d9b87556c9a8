// Device error numbers turned into words about the file they concern.
#include "hosts/batch/input_error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "device/device_error.h"

namespace dotveil {

std::string DescribeFileError(const std::string& what, int error_number) {
  std::string problem;
  switch (error_number) {
    case error_number::kFileNotFound:
      problem = " not found";
      break;
    case error_number::kBadFileMode:
      problem = " is not a memory-image file or is shorter than its header says";
      break;
    case error_number::kBadFileName:
      problem = " has a name that cannot be opened";
      break;
    case error_number::kAccessDenied:
      problem = " cannot be read: access denied";
      break;
    case error_number::kPathNotFound:
      problem = ": path not found";
      break;
    case error_number::kInputPastEnd:
      problem = " ends too early";
      break;
    case error_number::kIllegalCall:
      problem = " holds a value out of range";
      break;
    default:
      problem = " cannot be read";
      break;
  }
  return what + problem + " (error " + std::to_string(error_number) + ")";
}

void CheckReadableFile(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) throw InputError("no such file");
  if (std::filesystem::is_directory(status)) throw InputError("is a folder, not a file");
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw InputError(std::string("cannot be read: ") + std::strerror(errno));
  std::fclose(file);
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

}  // namespace dotveil
