// Writing a host's output file so that it appears complete or not at all: the content goes to a
// new file of a unique hidden name beside it, made so that no link or existing file is ever
// written through, which is put on disk and then replaces NAME. An output that is a stream (a
// named pipe or a character device such as /dev/stdout) is written in place instead, as the
// user asked; a folder, block device or socket is refused.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace dotveil {

// write returns an empty string on success, else the reason it failed. Throws
// std::runtime_error("cannot write PATH: reason") on any failure, leaving no temporary file.
void WriteFileReplacing(const std::filesystem::path& path,
                        const std::function<std::string(std::FILE*)>& write);

}  // namespace dotveil
