// A depth input, stereogram or palette file that cannot be used: the message says which file
// and why, in words a user can act on.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "device/file_io.h"

namespace dotveil {

class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "plane file SPHERE.d2 not found (error 53)": what a device error means for the named file.
std::string DescribeFileError(const std::string& what, int error_number);

// The file a path names, open for reading. Throws InputError unless it exists, can be read and
// is a regular file: a folder, a named pipe (which would wait for a writer forever), a device
// or a socket is refused at once.
file_io::UniqueFd OpenInputFile(const std::filesystem::path& path);
// The same check, the file closed again: for inputs the device then reads by name.
void CheckReadableFile(const std::filesystem::path& path);

// The folder a file named on the command line lies in, the current one for a bare name: the
// device of that file works there, on the bare name.
std::filesystem::path FolderOf(const std::filesystem::path& path);

}  // namespace dotveil
