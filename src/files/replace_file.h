// Writing a host's output file so that it appears complete or not at all: the content goes to a
// new file of a unique hidden name beside it, made so that no link or existing file is ever
// written through, which is put on disk and then replaces NAME. An output that is a stream (a
// named pipe or a character device such as /dev/stdout) is written in place instead, as the
// user asked; a folder, block device or socket is refused. The temporary is made, renamed and
// removed relative to its folder held open, and recorded in the program's table of temporaries
// (recorded_temporaries.h) while it exists.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "files/recorded_temporaries.h"

namespace dotveil {

// write returns an empty string on success, else the reason it failed. Throws
// std::runtime_error("cannot write PATH: reason") on any failure, leaving no temporary file.
void WriteFileReplacing(const std::filesystem::path& path,
                        const std::function<std::string(std::FILE*)>& write);

// The same in two steps, for a writer with other work to do while the disk catches up: the
// content is written under the temporary name, and Complete() puts it on disk and then
// replaces NAME with it. A replacement destroyed before it is completed removes its file.
class PendingReplacement {
 public:
  PendingReplacement() = default;  // nothing left to do (a stream written in place)
  PendingReplacement(std::filesystem::path path, RecordedTemporary temporary, std::FILE* file);
  PendingReplacement(PendingReplacement&& other) noexcept;
  PendingReplacement& operator=(PendingReplacement&& other) noexcept;
  ~PendingReplacement();

  // Throws std::runtime_error("cannot write PATH: reason"), leaving no temporary file.
  void Complete();

 private:
  void Abandon();

  std::filesystem::path path_;
  RecordedTemporary temporary_;
  std::FILE* file_ = nullptr;  // open, flushed, not yet on disk
};

// The first step; throws as WriteFileReplacing does.
PendingReplacement StartFileReplacing(const std::filesystem::path& path,
                                      const std::function<std::string(std::FILE*)>& write);

}  // namespace dotveil
