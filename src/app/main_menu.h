// The main menu: the program's home screen and main loop. It never returns; the program ends
// through QuitProgram or the error handler.
#pragma once

#include "app/program_context.h"

namespace dotveil {

[[noreturn]] void RunMainMenu(ProgramContext& context);

// The render mode that a key typed after Draw RDS selects: its first character code minus 48,
// so "1" gives 1 (full screen) and a cursor key, whose first character is 0, gives -48.
std::int16_t RenderModeOfKey(const Key& key);

}  // namespace dotveil
