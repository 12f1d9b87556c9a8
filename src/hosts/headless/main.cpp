// dotveil-headless [--folder DIR] SCRIPT: the program on an in-memory screen, in the current
// directory (or in DIR, laid out first), with keys and clock from SCRIPT.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "app/program.h"
#include "files/recorded_temporaries.h"
#include "hosts/common/start_options.h"
#include "hosts/common/terminal_text.h"
#include "hosts/headless/headless_driver.h"

namespace {

constexpr dotveil::StartSyntax kSyntax = {
    "dotveil-headless", "SCRIPT", 1,
    "Runs Dotveil on an in-memory screen, with keys and clock from SCRIPT, writing pictures\n"
    "and text grids of the screen on request. SCRIPT is read from where the driver starts;\n"
    "the program's files and the pictures are in the working folder.\n"};

constexpr std::size_t kMaxScriptMebibytes = 16;
constexpr std::size_t kMaxScriptBytes = kMaxScriptMebibytes << 20;

}  // namespace

int main(int argc, char** argv) {
  static_assert(dotveil::kExitBadCommandLine == dotveil::kExitBadScript);
  // Ended from outside, the driver leaves no temporary behind: neither its pictures' nor those of
  // the program's own saves.
  dotveil::RemoveTemporariesOnEndingSignals();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const auto parsed = dotveil::ReadStartOptions(arguments, kSyntax, std::cout, std::cerr);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const dotveil::StartOptions& options = std::get<dotveil::StartOptions>(parsed);
  const std::string& script = options.operands.front();
  std::error_code error;
  std::ifstream in;
  if (!std::filesystem::is_directory(script, error)) in.open(script, std::ios::binary);
  // Read up to one byte past the limit, never more: a script is parsed whole before it runs.
  std::string text(kMaxScriptBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (!in.is_open() || in.bad()) {
    std::cerr << "dotveil-headless: cannot read the script "
              << dotveil::ForTerminal(script) << '\n';
    return dotveil::kExitBadScript;
  }
  if (text.size() > kMaxScriptBytes) {
    std::cerr << "dotveil-headless: the script " << dotveil::ForTerminal(script)
              << " is larger than " << kMaxScriptMebibytes << " MiB, more than a script may hold\n";
    return dotveil::kExitBadScript;
  }
  try {
    const std::filesystem::path folder =
        options.folder ? dotveil::PrepareWorkFolder(*options.folder) : ".";
    return dotveil::RunHeadless(text, folder, dotveil::RunProgram, std::cout, std::cerr);
  } catch (const std::exception& failure) {
    std::cerr << "dotveil-headless: " << dotveil::ForTerminal(failure.what()) << '\n';
    return dotveil::kExitProgramError;
  }
}
