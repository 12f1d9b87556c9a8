// The one error a model file ends with when it cannot be drawn: its message names what is wrong
// (the caller adds the file's name).
#pragma once

#include <stdexcept>
#include <string>

namespace dotveil {

class ModelError : public std::runtime_error {
 public:
  explicit ModelError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace dotveil
