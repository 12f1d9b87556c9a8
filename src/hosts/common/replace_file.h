// Writing a host's output file so that it appears complete or not at all: the content goes to
// NAME.tmp beside it, which replaces NAME only when every byte is on disk.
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
