/*
 * Parses the whole script before a host or device exists, then runs the program on both and turns
 * the way it stopped into an exit status. Two endings arrive as exceptions that the host throws up
 * through the program: ScriptEnded counts as a normal end, while ScriptFailed returns at once,
 * with no end line and no call of at_end. Otherwise at_end runs first and the end line follows.
 */
#include "hosts/headless/headless_driver.h"

#include <optional>
#include <sstream>
#include <vector>

#include "app/error_handler.h"
#include "hosts/common/terminal_text.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/script.h"

namespace dotveil {

int RunHeadless(std::string_view script_text, const std::filesystem::path& folder,
                const ProgramFunction& program, std::ostream& out, std::ostream& err,
                const std::function<void(Device&)>& at_end) {
  std::vector<ScriptCommand> script;
  try {
    script = ParseScript(script_text);
  } catch (const ScriptError& error) {
    err << ForTerminal(error.what()) << '\n';
    return kExitBadScript;
  }

  HeadlessHost host(std::move(script), folder, out);
  // The device is built on the host, so its screen can be attached only afterwards. That has to
  // happen before the program runs, because a snap or text line without a screen throws
  // std::logic_error.
  Device device(host, folder);
  host.AttachScreen(device.screen());

  std::optional<ProgramEnd> end;
  try {
    end = program(device);
  } catch (const ScriptEnded&) {
    // The program waits for a key that the script no longer has: the session is over.
  } catch (const ScriptFailed& failure) {
    err << ForTerminal(failure.message) << '\n';
    return kExitBadScript;
  }
  if (at_end) at_end(device);

  if (!end) {
    out << "end: script\n" << std::flush;
    return kExitNormal;
  }
  if (end->reason == ProgramEnd::Reason::Quit) {
    out << "end: quit\n" << std::flush;
    return kExitNormal;
  }
  for (const std::string& row : end->error_rows) err << ForTerminal(row) << '\n';
  // With the error_code overload a failing lookup of the current directory does not throw; the
  // report then gets an empty path.
  std::error_code no_folder;
  const std::filesystem::path searched = std::filesystem::absolute(folder, no_folder);
  for (const std::string& line : ErrorReportLines(*end, "dotveil-headless", searched))
    err << ForTerminal(line) << '\n';
  err << std::flush;
  out << "end: error " << end->error_number << '\n' << std::flush;
  return kExitProgramError;
}

HeadlessResult RunHeadlessScript(std::string_view script_text, const std::filesystem::path& folder,
                                 const ProgramFunction& program,
                                 const std::function<void(Device&)>& at_end) {
  std::ostringstream out;
  std::ostringstream err;
  HeadlessResult result;
  result.exit_code = RunHeadless(script_text, folder, program, out, err, at_end);
  result.out = out.str();
  result.err = err.str();
  return result;
}

}  // namespace dotveil
