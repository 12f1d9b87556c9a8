// The whole program, from start-up to its end, on whatever host the device talks to.
#pragma once

#include <string>
#include <vector>

#include "device/device.h"

namespace dotveil {

struct ProgramEnd {
  enum class Reason { Quit, Error };
  Reason reason = Reason::Quit;
  int error_number = 0;
  // The rows the error handler wrote on the screen, for the host to repeat on standard error.
  std::vector<std::string> error_rows;
  // What failed with which file ("reading", "SPHERE.d2"), when the error concerned a file.
  std::string error_operation;
  std::string error_file;
};

// Runs start-up, the title and the main menu until Quit, F10 or an error ends the program.
// Exceptions that are not the program's own (a host ending the session) pass through.
ProgramEnd RunProgram(Device& device);

}  // namespace dotveil
