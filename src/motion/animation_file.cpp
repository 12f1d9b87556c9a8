/*
 * Writes an animation to a temporary in the output's folder and renames it once complete. The
 * constructor checks the output, creates the temporary and starts a sink on its path; Write passes
 * frames to that sink; Close finishes it, syncs the file and renames it. Sink errors go through
 * Fail, which puts the output's path in place of the temporary's.
 */
#include "motion/animation_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "animation/animation_error.h"

namespace dotveil {

namespace {

namespace fs = std::filesystem;

// A bare name such as "out.gif" has an empty parent path, which open would not accept, so the
// current folder is named instead.
fs::path FolderHolding(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// The message with every mention of from put as to.
std::string Renamed(std::string message, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains from is not
  // replaced again without end. An empty from would match everywhere and is left alone.
  for (std::size_t at = message.find(from); !from.empty() && at != std::string::npos;
       at = message.find(from, at + to.size()))
    message.replace(at, from.size(), to);
  return message;
}

}  // namespace

AnimationFile::AnimationFile(const fs::path& output, AnimationFormat format,
                             const FrameSinkOptions& options)
    : output_(output) {
  const auto refuse = [&output](const std::string& reason) {
    throw AnimationError("cannot write " + output.string() + ": " + reason);
  };
  // Zeroed so that st_mode is 0 when there is no output yet; the permission step further down then
  // sees no regular file and is skipped.
  struct stat existing {};
  if (stat(output.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
    refuse("it is not a file, and an animation is written to a file");
  if (!output.has_filename()) refuse("it names no file");
  file_io::UniqueFd folder(open(FolderHolding(output).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) refuse(std::strerror(errno));
  std::string reason;
  const file_io::UniqueFd fd = temporary_.Create(std::move(folder), reason);
  if (fd.get() < 0) refuse(reason);
  // The new file keeps the permissions of the one it replaces.
  if (S_ISREG(existing.st_mode)) fchmod(fd.get(), existing.st_mode & 07777);
  // The sink opens the file by path, so the path is rebuilt from the temporary's name.
  written_ = FolderHolding(output) / temporary_.name();
  try {
    sink_ = MakeFrameSink(format, written_, options);
  } catch (const std::exception& failure) {
    Fail(failure);
  }
}

AnimationFile::~AnimationFile() {
  // The sink goes first, so that it is done with the file before the file is removed.
  sink_.reset();
  temporary_.Remove();
}

void AnimationFile::Fail(const std::exception& failure) const {
  throw AnimationError(Renamed(failure.what(), written_.string(), output_.string()));
}

void AnimationFile::Write(const RgbFrame& frame, int) {
  try {
    sink_->Add(frame);
  } catch (const AnimationError& failure) {
    Fail(failure);
  }
}

void AnimationFile::Close(int) {
  try {
    sink_->Finish();
    // Destroyed before the sync below, so whatever the sink still does to the file as it goes is
    // included.
    sink_.reset();
  } catch (const AnimationError& failure) {
    Fail(failure);
  }
  // On disk before it takes the output's name, and the name on disk too.
  std::string reason;
  {
    const file_io::UniqueFd fd(openat(temporary_.folder_fd(), temporary_.name().c_str(),
                                      O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0 || fsync(fd.get()) != 0) reason = std::strerror(errno);
  }
  // An empty reason means success. After a failed sync the rename is skipped, which leaves an
  // existing output as it was.
  if (reason.empty()) reason = temporary_.RenameOnto(output_.filename().string());
  if (!reason.empty()) throw AnimationError("cannot write " + output_.string() + ": " + reason);
  fsync(temporary_.folder_fd());
}

}  // namespace dotveil
