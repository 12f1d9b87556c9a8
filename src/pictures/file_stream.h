// An opened file handed to a C library's reader as a stdio stream, closed when it goes.
#pragma once

#include <cstdio>
#include <memory>

#include "device/file_io.h"
#include "files/input_error.h"

namespace dotveil {

struct CloseStream {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileStream = std::unique_ptr<std::FILE, CloseStream>;

// The stream reads through fd, which it then owns; InputError when it cannot be made.
inline FileStream StreamOf(file_io::UniqueFd fd) {
  FileStream stream(fdopen(fd.get(), "rb"));
  if (!stream) throw InputError("cannot be opened");
  fd.Release();
  return stream;
}

}  // namespace dotveil
