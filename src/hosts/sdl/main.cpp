// dotveil: the program in a window, working in the folder that --folder names, laid out first;
// else in the current directory when it holds the program's data files; else in ~/Dotveil, laid
// out the same way. Without a display to show the window on it ends at once.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "app/error_handler.h"
#include "app/program.h"
#include "app/program_data_files.h"
#include "device/device.h"
#include "files/recorded_temporaries.h"
#include "hosts/common/display_presence.h"
#include "hosts/common/start_options.h"
#include "hosts/common/terminal_text.h"
#include "hosts/sdl/ending_signals.h"
#include "hosts/sdl/sdl_host.h"

namespace {

constexpr const char* kProgram = "dotveil";

// The usage text's summary: where the program works.
std::string Summary() {
  return std::string(
             "Dotveil makes random-dot stereograms, in a window. It works in DIR with --folder,\n"
             "else in the current folder when that holds the data files (in any case of letters)\n"
             "  ") +
         dotveil::ListedProgramDataFiles() + "\nelse in " + dotveil::kHomeWorkFolder +
         ", laid out as --folder lays it out.\n";
}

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
  const std::string summary = Summary();
  const dotveil::StartSyntax syntax = {kProgram, "", 0, summary};
  const auto options = dotveil::ReadStartOptions(arguments, syntax, std::cout, std::cerr);
  if (const int* status = std::get_if<int>(&options)) return *status;
  if (const auto missing =
          dotveil::MissingDisplayLine(dotveil::CurrentDisplayEnvironment(), kProgram)) {
    std::cerr << *missing << '\n';
    return 1;
  }
  // No way out of the program is silent: a signal, a failure nobody caught, the desktop ending
  // the session each print why.
  dotveil::WatchEndingSignals(kProgram);
  // The files the program saves are written under temporaries of the signals' table, which the
  // orderly ending and a second request to end both remove.
  dotveil::RecordDeviceTemporaries();
  std::set_terminate([] {
    std::cerr << "dotveil: ended by a failure that nothing handled" << std::endl;
    std::abort();
  });
  try {
    const dotveil::WorkFolderChoice choice = dotveil::ChooseWorkFolder(
        std::get<dotveil::StartOptions>(options), ".",
        {dotveil::ProgramDataFileNames(), dotveil::kHomeWorkFolder}, std::getenv("HOME"));
    if (choice.folder) {
      const std::filesystem::path folder =
          std::filesystem::absolute(dotveil::PrepareWorkFolder(*choice.folder));
      std::filesystem::current_path(folder);
      if (choice.by_default)
        std::cerr << kProgram << ": working in " << dotveil::ForTerminal(folder.string()) << '\n'
                  << std::flush;
    }
    dotveil::SdlHost host;
    dotveil::Device device(host, ".");
    const dotveil::ProgramEnd end = dotveil::RunProgram(device);
    if (end.reason == dotveil::ProgramEnd::Reason::Quit) {
      if (const auto& outside = host.outside_end()) {
        dotveil::RemoveProgramTemporaries();
        std::cerr << "dotveil: " << outside->reason << '\n' << std::flush;
        return outside->exit_status;
      }
      return 0;
    }
    for (const std::string& row : end.error_rows) std::cerr << dotveil::ForTerminal(row) << '\n';
    for (const std::string& line :
         dotveil::ErrorReportLines(end, kProgram, std::filesystem::current_path()))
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
