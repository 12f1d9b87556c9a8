// Device error numbers turned into words about the file they concern.
#include "files/input_error.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "device/device_error.h"

namespace dotveil {

namespace {

struct FileProblem {
  int number;
  // Brings its own leading space or colon, because it is joined straight onto the description.
  const char* words;  // what follows the file's description
};

constexpr FileProblem kFileProblems[] = {
    {error_number::kFileNotFound, " not found"},
    {error_number::kBadFileMode, " is not a memory-image file or is shorter than its header says"},
    {error_number::kBadFileName, " has a name that cannot be opened"},
    {error_number::kAccessDenied, " cannot be read: access denied"},
    {error_number::kPathNotFound, ": path not found"},
    {error_number::kInputPastEnd, " ends too early"},
    {error_number::kIllegalCall, " holds a value out of range"},
};
constexpr const char* kOtherFileProblem = " cannot be read";

}  // namespace

std::string DescribeFileError(const std::string& what, int error_number) {
  const auto* found =
      std::find_if(std::begin(kFileProblems), std::end(kFileProblems),
                   [error_number](const FileProblem& p) { return p.number == error_number; });
  // A number missing from the table gets the general words; the number itself is still appended,
  // so the cause can be traced.
  const char* problem = found == std::end(kFileProblems) ? kOtherFileProblem : found->words;
  return what + problem + " (error " + std::to_string(error_number) + ")";
}

// The messages do not name the path, so a caller that reports them has to add it. The checks run
// on the opened descriptor, not on the path again, so the file examined is the very one returned.
file_io::UniqueFd OpenInputFile(const std::filesystem::path& path) {
  // Without waiting: a named pipe would otherwise hold the open until some writer came.
  file_io::UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    // ENOENT also covers a missing folder on the way and a link whose target is gone.
    if (errno == ENOENT) throw InputError("no such file");
    throw InputError(std::string("cannot be read: ") + std::strerror(errno));
  }
  struct stat status {};
  if (fstat(fd.get(), &status) != 0)
    throw InputError(std::string("cannot be read: ") + std::strerror(errno));
  // Opening a folder for reading only succeeds, so it has to be caught here.
  if (S_ISDIR(status.st_mode)) throw InputError("is a folder, not a file");
  if (!S_ISREG(status.st_mode))
    throw InputError("is not a regular file (a named pipe, a device or a socket)");
  // Reads from here on wait for data as on any file.
  fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// The returned descriptor is a temporary and closes at the end of the statement; an InputError
// passes on to the caller.
void CheckReadableFile(const std::filesystem::path& path) { OpenInputFile(path); }

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  // A bare "SPHERE.d2" has no parent and gives ".", while "maps/SPHERE.d2" gives "maps".
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

}  // namespace dotveil
