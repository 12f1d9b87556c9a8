/*
 * Makes a uniquely named folder for temporary files and removes its whole tree when the object is
 * destroyed.
 */
#include "hosts/batch/scratch_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "hosts/batch/input_error.h"

namespace dotveil {

ScratchFolder::ScratchFolder() {
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  std::string pattern =
      ((error ? std::filesystem::path("/tmp") : base) / "dotveil-render-XXXXXX").string();
  // mkdtemp overwrites the six X characters in place, so pattern then holds the real name.
  if (!mkdtemp(pattern.data()))
    throw InputError(std::string("cannot make a temporary folder: ") + std::strerror(errno));
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  // Taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

}  // namespace dotveil
