// dotveil: the program in a window, working in the current directory, or in the folder that
// --folder names, laid out first.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "app/error_handler.h"
#include "app/program.h"
#include "device/device.h"
#include "hosts/common/start_options.h"
#include "hosts/common/terminal_text.h"
#include "hosts/sdl/ending_signals.h"
#include "hosts/sdl/sdl_host.h"

namespace {

constexpr dotveil::StartSyntax kSyntax = {
    "dotveil", "", 0,
    "Dotveil makes random-dot stereograms, in a window. It works in the current folder.\n"};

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

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const auto options = dotveil::ReadStartOptions(arguments, kSyntax, std::cout, std::cerr);
  if (const int* status = std::get_if<int>(&options)) return *status;
  // No way out of the program is silent: a signal, a failure nobody caught, the desktop ending
  // the session each print why.
  dotveil::WatchEndingSignals("dotveil");
  std::set_terminate([] {
    std::cerr << "dotveil: ended by a failure that nothing handled" << std::endl;
    std::abort();
  });
  try {
    const auto& folder = std::get<dotveil::StartOptions>(options).folder;
    if (folder) std::filesystem::current_path(dotveil::PrepareWorkFolder(*folder));
    dotveil::SdlHost host;
    dotveil::Device device(host, ".");
    const dotveil::ProgramEnd end = dotveil::RunProgram(device);
    if (end.reason == dotveil::ProgramEnd::Reason::Quit) {
      if (const auto& outside = host.outside_end()) {
        std::cerr << "dotveil: " << outside->reason << '\n' << std::flush;
        return outside->exit_status;
      }
      return 0;
    }
    for (const std::string& row : end.error_rows) std::cerr << dotveil::ForTerminal(row) << '\n';
    for (const std::string& line :
         dotveil::ErrorReportLines(end, "dotveil", std::filesystem::current_path()))
      std::cerr << dotveil::ForTerminal(line) << '\n';
    std::cerr << std::flush;
    WaitForAcknowledgement(host, device);
    return 1;
  } catch (const std::exception& failure) {
    std::cerr << "dotveil: " << dotveil::ForTerminal(failure.what()) << '\n';
    return 1;
  } catch (...) {
    std::cerr << "dotveil: ended by a failure of unknown kind\n";
    return 1;
  }
}
