#include "files/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>

#include "device/file_io.h"
#include "files/recorded_temporaries.h"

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

// Runs write on a stream and flushes it. The reason for a failure, "" for none.
std::string WriteAndFlush(std::FILE* file, const std::function<std::string(std::FILE*)>& write) {
  std::string reason = write(file);
  if (std::fflush(file) != 0 && reason.empty()) reason = SystemReason();
  return reason;
}

// Puts a written stream on disk, when sync, and closes it in every case. The reason for a
// failure, "" for none.
std::string SyncAndClose(std::FILE* file, bool sync) {
  std::string reason;
  if (sync && fsync(fileno(file)) != 0 && errno != EINVAL) reason = SystemReason();
  if (std::fclose(file) != 0 && reason.empty()) reason = SystemReason();
  return reason;
}

// Runs write on an open descriptor and flushes it; closes it in every case. The reason for a
// failure, "" for none.
std::string WriteThrough(file_io::UniqueFd fd,
                         const std::function<std::string(std::FILE*)>& write) {
  std::FILE* file = fdopen(fd.get(), "wb");
  if (!file) return SystemReason();
  fd.Release();
  const std::string reason = WriteAndFlush(file, write);
  const std::string closing = SyncAndClose(file, /*sync=*/false);
  return reason.empty() ? closing : reason;
}

// A stream the user named, written where it is. Opened without creating anything, and checked
// again once open, so that what is written is the stream that was judged.
void WriteInPlace(const fs::path& path, const std::function<std::string(std::FILE*)>& write) {
  file_io::UniqueFd fd(open(path.c_str(), O_WRONLY | O_CLOEXEC));
  if (fd.get() < 0) Refuse(path, SystemReason());
  struct stat status {};
  if (fstat(fd.get(), &status) != 0) Refuse(path, SystemReason());
  if (!IsStream(status.st_mode)) Refuse(path, "it changed while it was opened");
  const std::string reason = WriteThrough(std::move(fd), write);
  if (!reason.empty()) Refuse(path, reason);
}

fs::path FolderHolding(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

}  // namespace

PendingReplacement::PendingReplacement(fs::path path, RecordedTemporary temporary, std::FILE* file)
    : path_(std::move(path)), temporary_(std::move(temporary)), file_(file) {}

PendingReplacement::PendingReplacement(PendingReplacement&& other) noexcept
    : path_(std::move(other.path_)),
      temporary_(std::move(other.temporary_)),
      file_(std::exchange(other.file_, nullptr)) {}

PendingReplacement& PendingReplacement::operator=(PendingReplacement&& other) noexcept {
  if (this != &other) {
    Abandon();
    path_ = std::move(other.path_);
    temporary_ = std::move(other.temporary_);
    file_ = std::exchange(other.file_, nullptr);
  }
  return *this;
}

PendingReplacement::~PendingReplacement() { Abandon(); }

void PendingReplacement::Abandon() {
  if (!file_) return;
  std::fclose(std::exchange(file_, nullptr));
  temporary_.Remove();
}

void PendingReplacement::Complete() {
  if (!file_) return;
  std::string reason = SyncAndClose(std::exchange(file_, nullptr), /*sync=*/true);
  if (reason.empty()) reason = temporary_.RenameOnto(path_.filename().string());
  if (!reason.empty()) {
    temporary_.Remove();
    Refuse(path_, reason);
  }
  // The new name on disk too; the folder was held open all along, wherever it is now.
  fsync(temporary_.folder_fd());
}

PendingReplacement StartFileReplacing(const fs::path& path,
                                      const std::function<std::string(std::FILE*)>& write) {
  // What the name leads to now (through a link, as the user's own links are theirs to set).
  struct stat existing {};
  const bool exists = stat(path.c_str(), &existing) == 0;
  if (exists) {
    const std::string refusal = RefusalFor(existing.st_mode);
    if (!refusal.empty()) Refuse(path, refusal);
    if (IsStream(existing.st_mode)) {
      WriteInPlace(path, write);
      return {};
    }
  }
  if (!path.has_filename()) Refuse(path, "it names no file");
  // The temporary is made, renamed and removed in this folder, held open: wherever it is moved
  // meanwhile, nothing is left behind in it.
  file_io::UniqueFd folder(open(FolderHolding(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) Refuse(path, SystemReason());
  RecordedTemporary temporary;
  std::string reason;
  file_io::UniqueFd fd = temporary.Create(std::move(folder), reason);
  if (fd.get() < 0) Refuse(path, reason);
  // The new file keeps the permissions of the one it replaces.
  if (exists && S_ISREG(existing.st_mode)) fchmod(fd.get(), existing.st_mode & kPermissionBits);
  std::FILE* file = fdopen(fd.get(), "wb");
  if (!file) Refuse(path, SystemReason());  // the temporary removes its file as it goes
  fd.Release();
  // From here on the pending replacement removes the file if anything fails.
  PendingReplacement pending(path, std::move(temporary), file);
  reason = WriteAndFlush(file, write);
  if (!reason.empty()) Refuse(path, reason);
  return pending;
}

void WriteFileReplacing(const fs::path& path,
                        const std::function<std::string(std::FILE*)>& write) {
  StartFileReplacing(path, write).Complete();
}

}  // namespace dotveil
