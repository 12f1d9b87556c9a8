// Device error numbers turned into words about the file they concern.
#include "hosts/batch/input_error.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "device/device_error.h"

namespace dotveil {

// The parameter has the same name as the scope that holds the codes. Before "::" only namespaces
// and types are looked up, so the case labels still reach the constants. The problem text brings
// its own leading space or colon because it is joined straight to what: "the file" with
// kPathNotFound starts "the file: path not found".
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

// The checks look at the open descriptor and not at the path again, so the file that was checked
// is the one the caller reads.
file_io::UniqueFd OpenInputFile(const std::filesystem::path& path) {
  // Without waiting: a named pipe would otherwise hold the open until some writer came.
  file_io::UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) throw InputError("no such file");
    throw InputError(std::string("cannot be read: ") + std::strerror(errno));
  }
  struct stat status {};
  if (fstat(fd.get(), &status) != 0)
    throw InputError(std::string("cannot be read: ") + std::strerror(errno));
  // A folder opens for reading without an error, so only its status tells it apart; tested first
  // to get its own wording.
  if (S_ISDIR(status.st_mode)) throw InputError("is a folder, not a file");
  if (!S_ISREG(status.st_mode))
    throw InputError("is not a regular file (a named pipe, a device or a socket)");
  // Reads from here on wait for data as on any file.
  fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Runs the open and its checks only for the exceptions they throw; the descriptor is dropped at
// once.
void CheckReadableFile(const std::filesystem::path& path) { OpenInputFile(path); }

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  // A bare name such as "map.png" has no parent path, and "." stands in for the empty path it
  // would give.
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

}  // namespace dotveil
