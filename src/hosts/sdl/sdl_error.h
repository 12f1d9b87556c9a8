// A failure of SDL that the window host cannot work around (no video, no window).
#pragma once

#include <stdexcept>
#include <string>

namespace dotveil {

class SdlError : public std::runtime_error {
 public:
  // The message is what, followed by SDL's own reason.
  explicit SdlError(const std::string& what);
};

}  // namespace dotveil
