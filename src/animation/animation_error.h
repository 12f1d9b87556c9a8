// The failure of writing or reading an animation, in one line that names the file and the reason.
#pragma once

#include <stdexcept>

namespace dotveil {

class AnimationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace dotveil
