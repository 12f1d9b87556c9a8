// dotveil: the program in a window, working in the current directory.
#include <exception>
#include <iostream>

#include "app/program.h"
#include "device/device.h"
#include "hosts/sdl/sdl_host.h"

namespace {

// After an error the screen stays up, so that its message can be read, until a key is
// pressed or the window is closed.
void WaitForAcknowledgement(dotveil::SdlHost& host, dotveil::Device& device) {
  dotveil::KeyQueue& keys = device.keys();
  device.PresentNow();
  const bool quit_noted_before = keys.quit_requested();
  while (keys.empty() && !host.window_closed() && keys.quit_requested() == quit_noted_before)
    host.WaitForInput(keys);
}

}  // namespace

int main() {
  try {
    dotveil::SdlHost host;
    dotveil::Device device(host, ".");
    const dotveil::ProgramEnd end = dotveil::RunProgram(device);
    if (end.reason == dotveil::ProgramEnd::Reason::Quit) return 0;
    for (const std::string& row : end.error_rows) std::cerr << row << '\n';
    std::cerr << std::flush;
    WaitForAcknowledgement(host, device);
    return 1;
  } catch (const std::exception& failure) {
    std::cerr << "dotveil: " << failure.what() << '\n';
    return 1;
  }
}
