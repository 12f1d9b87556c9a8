// The title picture, the about page and the exit screen.
#pragma once

#include "device/device.h"

namespace dotveil {

inline constexpr const char* kTitleFileName = "vis.dat";
inline constexpr int kTitleImageWords = 3981;

void ShowTitleScreen(Device& device);
void ShowAboutScreen(Device& device);
// Switches to the cleared text screen and ends the program (throws; never returns).
[[noreturn]] void QuitProgram(Device& device);

}  // namespace dotveil
