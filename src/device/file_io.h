// The operating-system side of the file services: opening and reading files, writing a file
// that replaces its target only once it is complete, following links without leaving the
// folder, and turning the system's failures into the program's error numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <sys/types.h>
#include <string>
#include <string_view>

namespace dotveil::file_io {

// Hidden, so it is neither listed nor given an alias while it exists.
inline constexpr std::string_view kTemporaryPrefix = ".dotveil-save-";

// The error number for a failure (errno value) while opening or creating a file.
int OpenErrorNumber(int system_error);
// The error number for a failure while writing, flushing or closing a file: the disk is full.
int WriteErrorNumber(int system_error);

// An open file descriptor, closed when it goes.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  int get() const { return fd_; }
  int Release();

 private:
  int fd_ = -1;
};

// Opens path, which lies in folder (a name in it, or the place within it that a link led to),
// without following any link on the way: the folder is opened, then each part of the path below
// it with O_NOFOLLOW. So the file opened is the one that was judged when its name was checked:
// a part swapped for a link since then fails with ELOOP. An invalid UniqueFd with errno set on
// failure (EXDEV for a path that does not lie in the folder).
UniqueFd OpenBeneath(const std::filesystem::path& folder, const std::filesystem::path& path,
                     int flags, mode_t mode = 0);
// The folder that holds path's last part, opened the same way; the last part goes to name.
UniqueFd OpenParentBeneath(const std::filesystem::path& folder, const std::filesystem::path& path,
                           std::string& name);

// Opens an existing file of the folder for reading (create: makes a missing one, empty), as
// OpenBeneath opens it. Errors: 53 for a missing file (76 when its folder is missing too), 75
// for denied access or anything that is not a regular file (a directory, a named pipe, a
// device), 64 for a path that has become a link.
UniqueFd OpenForReading(const std::filesystem::path& folder, const std::filesystem::path& path,
                        bool create);
// Reads up to bytes.size() bytes from offset on; fewer only at the end of the file.
std::size_t ReadAtOffset(int fd, std::span<std::byte> bytes, std::int64_t offset);

// A text file read from the front as it is consumed, never whole: view() always holds at least
// kTextLookaheadBytes and the few bytes that end a text of that length (or the rest of the file),
// and at most about twice that, so a file of any size takes little memory. A caller that reads a
// field or a line from the front of view() and consumes it sees the same text as from the whole
// file for every field and line up to the lookahead's length, its line end included; a longer one
// comes in pieces of the lookahead's size.
inline constexpr std::size_t kTextLookaheadBytes = std::size_t{1} << 20;

class TextWindow {
 public:
  explicit TextWindow(UniqueFd fd) : fd_(std::move(fd)) {}
  // The text from the first unconsumed byte on, topped up to the lookahead first.
  std::string_view view();
  void Consume(std::size_t bytes);

 private:
  UniqueFd fd_;
  std::string held_;
  std::size_t consumed_ = 0;     // bytes of held_ already read
  std::int64_t file_offset_ = 0;  // where held_ ends in the file
  bool at_end_ = false;
};

// The path to open for a folder entry: the entry itself, or for a symbolic link the place it
// leads to, provided that place lies within the folder; nullopt when it leads out of it.
std::optional<std::filesystem::path> FollowWithinFolder(const std::filesystem::path& folder,
                                                        const std::filesystem::path& entry);

// Makes a new, empty file of a unique hidden name (kTemporaryPrefix...) in folder, never through
// a link and never onto an existing name (O_CREAT | O_EXCL | O_NOFOLLOW); its path goes to made.
// An invalid UniqueFd, with errno set, when none can be made.
UniqueFd CreateUniqueFile(const std::filesystem::path& folder, std::filesystem::path& made);
// The same in the folder open as folder_fd; the new file's name goes to made.
UniqueFd CreateUniqueFileAt(int folder_fd, std::string& made);

// Where the replacing files' temporaries are kept known while they exist. Without one they are
// made, renamed and removed straight through the system; a host that removes its temporaries when
// a signal ends it sets one before it writes any file, so that the device's are removed too.
class TemporaryRecorder {
 public:
  // Makes a new, empty file as CreateUniqueFileAt makes it in the folder open as folder_fd
  // (which stays open until the file is forgotten) and records it: its name goes to name, the
  // record's number to record. An invalid UniqueFd, with errno set, when none is made.
  virtual UniqueFd Create(int folder_fd, std::string& name, std::size_t& record) = 0;
  // Renames the recorded file onto target in its folder and forgets it: 0, or the errno value of
  // the failure, the file then removed.
  virtual int RenameOnto(std::size_t record, const std::string& target) = 0;
  // Removes the recorded file and forgets it.
  virtual void Remove(std::size_t record) = 0;

 protected:
  ~TemporaryRecorder() = default;
};

// The recorder of the files made from now on (nullptr: none); returns the one before.
TemporaryRecorder* SetTemporaryRecorder(TemporaryRecorder* recorder);

// Whether a finished file is put on disk before it replaces its target: files the user keeps
// are; scratch files that are read back at once and rewritten are not worth the wait.
enum class Durability { Synced, Scratch };

// A file written beside its target under a temporary name and renamed onto the target when
// complete: a file cut short by a full disk or an ended program never stands under the name.
class ReplacingFile {
 public:
  // target lies in folder; its folder is opened as OpenBeneath opens it, and the temporary
  // file is made and renamed there. Errors: 75 (denied, a directory or a read-only file), 76
  // (folder missing), 61 (disk full), 64 (a part of the path has become a link).
  ReplacingFile(const std::filesystem::path& folder, std::filesystem::path target,
                Durability durability = Durability::Synced);
  ~ReplacingFile();  // a file never committed is abandoned; the target keeps what it held
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  void Write(std::string_view bytes);  // error 61 when it cannot be written
  void Write(std::span<const std::byte> bytes);
  // Writes what is left, puts it on disk (when Synced) and renames it onto the target (61 or 75
  // on failure).
  void Commit();

 private:
  void Flush();
  void Abandon();
  void RemoveTemporary();
  // The name onto which the temporary file goes: 0, or the errno value of the failure.
  int RenameTemporary();
  std::filesystem::path target_;
  Durability durability_;
  UniqueFd folder_fd_;
  std::string name_;       // the target's name in its folder
  std::string temporary_;  // the temporary file's name there
  TemporaryRecorder* recorder_ = nullptr;  // the one that recorded it, if any
  std::size_t record_ = 0;
  UniqueFd fd_;
  std::string buffer_;
};

}  // namespace dotveil::file_io
