// Programs started by the window tests: dotveil itself in its folder, dotveil-headless, and the X
// tools (xdotool, import). Started without a shell, so that no argument is ever re-parsed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dotveil::testing {

using Environment = std::vector<std::pair<std::string, std::string>>;

// The result of a program run to its end.
struct ToolResult {
  std::string out;
  std::string err;
  int exit_code = -1;  // -1: killed by a signal or not started
};

// Runs program (searched on PATH) with arguments and waits for it, catching its standard output
// and standard error.
ToolResult RunTool(const std::vector<std::string>& command);

// The full path of a program on PATH, or nullopt.
std::optional<std::filesystem::path> FindOnPath(const std::string& program);

// A program left running: standard input from /dev/null, standard output and standard error
// into files. Killed (SIGKILL) when the object goes while it still runs.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& command, const std::filesystem::path& folder,
               const Environment& extra_environment, const std::filesystem::path& out_file,
               const std::filesystem::path& err_file);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool running();
  // Waits up to timeout for the end; the exit status, or nullopt if it still runs (or died by a
  // signal, then exit_signal() tells which).
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  int exit_signal() const { return exit_signal_; }
  // The processor time used so far by the process and its threads (user and system).
  std::chrono::milliseconds CpuTime() const;
  void Kill();

 private:
  void Reap(int status);

  pid_t pid_ = -1;
  std::optional<int> exit_code_;
  int exit_signal_ = 0;
};

}  // namespace dotveil::testing
