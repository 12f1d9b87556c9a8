// Start-up: the handlers, the banner, the first values of the program-wide variables, the title,
// the 640 x 480 screen with its start palette, and then the main menu.
#pragma once

#include "app/program_context.h"

namespace dotveil {

inline constexpr const char* kQuitKeyLabel = " Quit";

// Everything up to the main menu, then the menu itself; ends only by throwing.
[[noreturn]] void StartUp(ProgramContext& context);
// Steps 1 to 7: returns with the 640 x 480 screen showing the start palette.
void PrepareProgram(ProgramContext& context);
// Attributes 1 to 8 the yellows (c, c, 0), c = 63 down to 35 by 4; 9 to 13 the blues (0, 0, c),
// c = 36 up to 52 by 4.
void SetStartPalette(Device& device);

void HandleQuitKey(Device& device);

}  // namespace dotveil
