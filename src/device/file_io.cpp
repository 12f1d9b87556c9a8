// POSIX file access for the file services, with every failure turned into the program's error
// numbers (DeviceError).
#include "device/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <random>
#include <system_error>

#include "device/device_error.h"

namespace dotveil::file_io {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;  // handed to the system at a time
constexpr mode_t kNewFileMode = 0666;           // narrowed by the user's umask
constexpr mode_t kPermissionBits = 07777;
constexpr int kTemporaryNameAttempts = 100;
constexpr int kMostLinkHops = 40;  // as the system itself follows before giving up
// The most bytes that frame a text of the lookahead's length: a field's two quotes and the CR LF
// after it. The window holds that much more, so that such a field or line is seen with its end.
constexpr std::size_t kTextFrameBytes = 4;

[[noreturn]] void Fail(int number) { throw DeviceError(number); }

bool IsDirectory(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// The folder of a path, "." for a bare name.
fs::path FolderOf(const fs::path& path) {
  fs::path parent = path.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

std::atomic<TemporaryRecorder*> temporary_recorder{nullptr};

std::string TemporaryName() {
  static std::atomic<unsigned> counter{0};
  static const unsigned salt = std::random_device{}();
  return std::string(kTemporaryPrefix) + std::to_string(getpid()) + "-" + std::to_string(salt) +
         "-" + std::to_string(counter++);
}

// Whether inner lies in outer or below it; both are canonical.
bool LiesWithin(const fs::path& outer, const fs::path& inner) {
  auto inner_part = inner.begin();
  for (const fs::path& outer_part : outer) {
    if (outer_part.empty()) continue;  // the trailing separator of "dir/"
    if (inner_part == inner.end() || *inner_part != outer_part) return false;
    ++inner_part;
  }
  return true;
}

}  // namespace

int OpenErrorNumber(int system_error) {
  switch (system_error) {
    case ENOENT:
    case ENOTDIR:
      return error_number::kPathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return error_number::kDiskFull;
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
      return error_number::kBadFileName;
    default:  // EACCES, EPERM, EROFS, EISDIR and whatever else keeps the file from us
      return error_number::kAccessDenied;
  }
}

int WriteErrorNumber(int system_error) {
  switch (system_error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return error_number::kAccessDenied;
    default:  // ENOSPC, EDQUOT, EFBIG, EIO: the write did not complete
      return error_number::kDiskFull;
  }
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) close(fd_);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

int UniqueFd::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

namespace {

// The parts of path below folder: the name alone for folder/name, else the path made relative
// to the folder's real place (a link's end is given as a real path). nullopt when the path does
// not lie in the folder.
std::optional<fs::path> PartsBelow(const fs::path& folder, const fs::path& path) {
  if (path.parent_path() == folder && path.has_filename()) return path.filename();
  std::error_code error;
  const fs::path base = fs::weakly_canonical(folder, error);
  if (error) return std::nullopt;
  const fs::path relative = path.lexically_relative(base);
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  return relative;
}

// Opens the folders of parts (all but the last part) one below the other, never through a
// link; the last part goes to name.
UniqueFd OpenFolders(const fs::path& folder, const fs::path& parts, std::string& name) {
  UniqueFd at(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  auto part = parts.begin();
  for (auto next = std::next(part); at.get() >= 0 && next != parts.end(); part = next++) {
    UniqueFd below(openat(at.get(), part->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // A folder swapped for a link is refused as a link is.
    struct stat status {};
    if (below.get() < 0 && errno == ENOTDIR &&
        fstatat(at.get(), part->c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode))
      errno = ELOOP;
    at = std::move(below);
  }
  name = part->string();
  return at;
}

}  // namespace

UniqueFd OpenParentBeneath(const fs::path& folder, const fs::path& path, std::string& name) {
  const std::optional<fs::path> parts = PartsBelow(folder, path);
  if (!parts) {
    errno = EXDEV;
    return UniqueFd();
  }
  return OpenFolders(folder, *parts, name);
}

UniqueFd OpenBeneath(const fs::path& folder, const fs::path& path, int flags, mode_t mode) {
  std::string name;
  const UniqueFd parent = OpenParentBeneath(folder, path, name);
  if (parent.get() < 0) return UniqueFd();
  return UniqueFd(openat(parent.get(), name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode));
}

UniqueFd OpenForReading(const fs::path& folder, const fs::path& path, bool create) {
  // Without waiting: opening a named pipe for reading would wait for a writer forever. On a
  // regular file the flag changes nothing.
  const int flags = O_RDONLY | O_NONBLOCK | (create ? O_CREAT : 0);
  UniqueFd fd = OpenBeneath(folder, path, flags, kNewFileMode);
  if (fd.get() < 0) {
    const int system_error = errno;
    if (system_error == ENOENT && !create && IsDirectory(FolderOf(path)))
      Fail(error_number::kFileNotFound);
    Fail(system_error == EXDEV ? error_number::kBadFileName : OpenErrorNumber(system_error));
  }
  struct stat status {};
  if (fstat(fd.get(), &status) != 0) Fail(OpenErrorNumber(errno));
  // A directory, pipe, device or socket is no file to read.
  if (!S_ISREG(status.st_mode)) Fail(error_number::kAccessDenied);
  return fd;
}

std::size_t ReadAtOffset(int fd, std::span<std::byte> bytes, std::int64_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = pread(fd, bytes.data() + done, bytes.size() - done,
                              static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail(OpenErrorNumber(errno));
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

std::string_view TextWindow::view() {
  if (!at_end_ && held_.size() - consumed_ < kTextLookaheadBytes + kTextFrameBytes) {
    held_.erase(0, consumed_);
    consumed_ = 0;
    // Twice the lookahead, so that the next top-up (and its move of what is left) waits until
    // at least the lookahead has been consumed.
    while (!at_end_ && held_.size() < 2 * kTextLookaheadBytes) {
      const std::size_t before = held_.size();
      held_.resize(before + kChunkBytes);
      const std::size_t got = ReadAtOffset(
          fd_.get(), std::as_writable_bytes(std::span(held_).subspan(before)), file_offset_);
      held_.resize(before + got);
      file_offset_ += static_cast<std::int64_t>(got);
      at_end_ = got < kChunkBytes;
    }
  }
  return std::string_view(held_).substr(consumed_);
}

void TextWindow::Consume(std::size_t bytes) { consumed_ += bytes; }

std::optional<fs::path> FollowWithinFolder(const fs::path& folder, const fs::path& entry) {
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(entry, error))) return entry;
  // Link by link, so that a link to a place that does not exist yet is judged by that place.
  fs::path place = entry;
  for (int hop = 0; fs::is_symlink(fs::symlink_status(place, error)); ++hop) {
    if (hop == kMostLinkHops) return std::nullopt;
    const fs::path link = fs::read_symlink(place, error);
    if (error) return std::nullopt;
    place = link.is_absolute() ? link : place.parent_path() / link;
  }
  const fs::path base = fs::weakly_canonical(folder, error);
  if (error) return std::nullopt;
  const fs::path target = fs::weakly_canonical(place, error);
  if (error || !LiesWithin(base, target)) return std::nullopt;
  return target;
}

UniqueFd CreateUniqueFileAt(int folder_fd, std::string& made) {
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    made = TemporaryName();
    UniqueFd fd(openat(folder_fd, made.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode));
    if (fd.get() >= 0 || errno != EEXIST) return fd;
  }
  return UniqueFd();  // errno is still EEXIST
}

TemporaryRecorder* SetTemporaryRecorder(TemporaryRecorder* recorder) {
  return temporary_recorder.exchange(recorder);
}

UniqueFd CreateUniqueFile(const fs::path& folder, fs::path& made) {
  const UniqueFd folder_fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder_fd.get() < 0) return UniqueFd();
  std::string name;
  UniqueFd fd = CreateUniqueFileAt(folder_fd.get(), name);
  made = folder / name;
  return fd;
}

ReplacingFile::ReplacingFile(const fs::path& folder, fs::path target, Durability durability)
    : target_(std::move(target)), durability_(durability) {
  folder_fd_ = OpenParentBeneath(folder, target_, name_);
  if (folder_fd_.get() < 0)
    Fail(errno == EXDEV ? error_number::kBadFileName : OpenErrorNumber(errno));
  struct stat existing {};
  const bool replaces = fstatat(folder_fd_.get(), name_.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
  if (replaces && S_ISDIR(existing.st_mode)) Fail(error_number::kAccessDenied);
  // The rename would slip past a read-only file's protection; refuse as writing in place would.
  if (replaces && faccessat(folder_fd_.get(), name_.c_str(), W_OK, AT_EACCESS) != 0)
    Fail(error_number::kAccessDenied);
  recorder_ = temporary_recorder.load();
  fd_ = recorder_ ? recorder_->Create(folder_fd_.get(), temporary_, record_)
                  : CreateUniqueFileAt(folder_fd_.get(), temporary_);
  if (fd_.get() < 0) Fail(errno == EEXIST ? error_number::kAccessDenied : OpenErrorNumber(errno));
  // The new file keeps the permissions of the one it replaces.
  if (replaces) fchmod(fd_.get(), existing.st_mode & kPermissionBits);
}

ReplacingFile::~ReplacingFile() { Abandon(); }

void ReplacingFile::Abandon() {
  if (fd_.get() < 0) return;
  fd_ = UniqueFd();
  RemoveTemporary();
}

void ReplacingFile::RemoveTemporary() {
  if (recorder_)
    recorder_->Remove(record_);
  else
    unlinkat(folder_fd_.get(), temporary_.c_str(), 0);
}

int ReplacingFile::RenameTemporary() {
  if (recorder_) return recorder_->RenameOnto(record_, name_);
  if (renameat(folder_fd_.get(), temporary_.c_str(), folder_fd_.get(), name_.c_str()) == 0)
    return 0;
  const int system_error = errno;
  unlinkat(folder_fd_.get(), temporary_.c_str(), 0);
  return system_error;
}

void ReplacingFile::Write(std::string_view bytes) {
  if (fd_.get() < 0) Fail(error_number::kDiskFull);  // an earlier write already failed
  buffer_.append(bytes);
  if (buffer_.size() >= kChunkBytes) Flush();
}

void ReplacingFile::Write(std::span<const std::byte> bytes) {
  Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void ReplacingFile::Flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t written = write(fd_.get(), buffer_.data() + done, buffer_.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int number = written < 0 ? WriteErrorNumber(errno) : error_number::kDiskFull;
      Abandon();
      Fail(number);
    }
    done += static_cast<std::size_t>(written);
  }
  buffer_.clear();
}

void ReplacingFile::Commit() {
  if (fd_.get() < 0) Fail(error_number::kDiskFull);
  Flush();
  if (durability_ == Durability::Synced && fsync(fd_.get()) != 0 && errno != EINVAL) {
    const int number = WriteErrorNumber(errno);
    Abandon();
    Fail(number);
  }
  if (close(fd_.Release()) != 0) {
    const int number = WriteErrorNumber(errno);
    RemoveTemporary();
    Fail(number);
  }
  if (const int system_error = RenameTemporary(); system_error != 0)
    Fail(OpenErrorNumber(system_error));
}

}  // namespace dotveil::file_io
