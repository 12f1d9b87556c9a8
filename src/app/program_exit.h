// The program's own way out: QuitProgram throws it and only RunProgram catches it, so every
// step in between is abandoned as the program ends.
#pragma once

namespace dotveil {

struct ProgramExit {};

}  // namespace dotveil
