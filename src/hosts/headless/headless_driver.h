// A whole headless session: the script parsed, the program run on a HeadlessHost from start-up
// on, and the session's end reported as the dotveil-headless command reports it. Tests run
// sessions in-process through RunHeadlessScript.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "app/program.h"
#include "device/device.h"

namespace dotveil {

using ProgramFunction = std::function<ProgramEnd(Device&)>;

// Exit statuses of a session.
inline constexpr int kExitNormal = 0;        // end: quit, end: script
inline constexpr int kExitProgramError = 1;  // end: error N
inline constexpr int kExitBadScript = 2;     // a script that cannot be read or carried out

// Runs the program on the script in folder (its current directory). Event lines (beep, snap
// FILE, text FILE, then one end line) go to out; the error handler's rows and script problems
// go to err. at_end, when given, sees the device once the program has ended, whatever the
// reason, before the end line is written. Returns the exit status.
int RunHeadless(std::string_view script_text, const std::filesystem::path& folder,
                const ProgramFunction& program, std::ostream& out, std::ostream& err,
                const std::function<void(Device&)>& at_end = {});

struct HeadlessResult {
  std::string out;  // standard output of the session
  std::string err;  // standard error of the session
  int exit_code = 0;
};

// RunHeadless with both streams captured.
HeadlessResult RunHeadlessScript(std::string_view script_text, const std::filesystem::path& folder,
                                 const ProgramFunction& program,
                                 const std::function<void(Device&)>& at_end = {});

}  // namespace dotveil
