#include "hosts/common/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "device/file_io.h"

namespace dotveil {

namespace {

namespace fs = std::filesystem;

constexpr mode_t kPermissionBits = 07777;

[[noreturn]] void Refuse(const fs::path& path, const std::string& reason) {
  throw std::runtime_error("cannot write " + path.string() + ": " + reason);
}

std::string SystemReason() { return std::strerror(errno); }

bool IsStream(mode_t mode) { return S_ISFIFO(mode) || S_ISCHR(mode); }

// Why an existing output of this type cannot be replaced or written, "" when it can.
std::string RefusalFor(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISBLK(mode)) return "it is a block device, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  return {};
}

// Runs write on an open descriptor, flushes it and, when sync, puts it on disk; closes it in
// every case. The reason for a failure, "" for none.
std::string WriteThrough(file_io::UniqueFd fd, bool sync,
                         const std::function<std::string(std::FILE*)>& write) {
  std::FILE* file = fdopen(fd.get(), "wb");
  if (!file) return SystemReason();
  fd.Release();
  std::string reason = write(file);
  if (std::fflush(file) != 0 && reason.empty()) reason = SystemReason();
  if (sync && reason.empty() && fsync(fileno(file)) != 0 && errno != EINVAL) reason = SystemReason();
  if (std::fclose(file) != 0 && reason.empty()) reason = SystemReason();
  return reason;
}

// A stream the user named, written where it is. Opened without creating anything, and checked
// again once open, so that what is written is the stream that was judged.
void WriteInPlace(const fs::path& path, const std::function<std::string(std::FILE*)>& write) {
  file_io::UniqueFd fd(open(path.c_str(), O_WRONLY | O_CLOEXEC));
  if (fd.get() < 0) Refuse(path, SystemReason());
  struct stat status {};
  if (fstat(fd.get(), &status) != 0) Refuse(path, SystemReason());
  if (!IsStream(status.st_mode)) Refuse(path, "it changed while it was opened");
  const std::string reason = WriteThrough(std::move(fd), /*sync=*/false, write);
  if (!reason.empty()) Refuse(path, reason);
}

void SyncFolder(const fs::path& folder) {
  const file_io::UniqueFd fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) fsync(fd.get());
}

}  // namespace

void WriteFileReplacing(const fs::path& path,
                        const std::function<std::string(std::FILE*)>& write) {
  // What the name leads to now (through a link, as the user's own links are theirs to set).
  struct stat existing {};
  const bool exists = stat(path.c_str(), &existing) == 0;
  if (exists) {
    const std::string refusal = RefusalFor(existing.st_mode);
    if (!refusal.empty()) Refuse(path, refusal);
    if (IsStream(existing.st_mode)) return WriteInPlace(path, write);
  }
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  fs::path temporary;
  file_io::UniqueFd fd = file_io::CreateUniqueFile(folder, temporary);
  if (fd.get() < 0) Refuse(path, SystemReason());
  // The new file keeps the permissions of the one it replaces.
  if (exists && S_ISREG(existing.st_mode)) fchmod(fd.get(), existing.st_mode & kPermissionBits);
  std::string reason = WriteThrough(std::move(fd), /*sync=*/true, write);
  if (reason.empty() && rename(temporary.c_str(), path.c_str()) != 0) reason = SystemReason();
  if (!reason.empty()) {
    unlink(temporary.c_str());
    Refuse(path, reason);
  }
  SyncFolder(folder);
}

}  // namespace dotveil
