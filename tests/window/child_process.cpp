/*
 * Starts programs with fork and execve and collects how they ended. Both ways of starting resolve
 * the program and build its arguments and environment in the parent, so the child only redirects
 * its descriptors and executes. RunTool blocks, gathers the output and enforces a time limit;
 * ChildProcess returns at once and is polled. In ChildProcess a nonnegative pid_ means a child not
 * yet waited for, and the other methods rely on running() to collect it.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace dotveil::testing {

namespace {

constexpr std::chrono::milliseconds kExitPoll{10};
constexpr std::chrono::seconds kToolTimeout{30};

// argv and envp as execve takes them, made before fork: the child may only call
// async-signal-safe functions, and the tests run a thread of their own.
class ExecArguments {
 public:
  // All strings are stored before any pointer is taken, because a growing vector may move them and
  // leave earlier pointers dangling.
  ExecArguments(const std::vector<std::string>& command, const Environment& extra) {
    for (const std::string& argument : command) strings_.push_back(argument);
    arguments_ = strings_.size();
    for (char** entry = environ; *entry; ++entry) {
      const std::string text = *entry;
      bool replaced = false;
      // Comparing with the "=" included lets an extra HOME replace HOME=/root but leave HOMEPAGE=x
      // alone.
      for (const auto& [name, value] : extra) replaced |= text.starts_with(name + "=");
      if (!replaced) strings_.push_back(text);
    }
    for (const auto& [name, value] : extra) strings_.push_back(name + "=" + value);
    for (std::size_t i = 0; i < strings_.size(); ++i) {
      // Ends argv where the environment starts: with two arguments the null is at index 2 and
      // envp() begins at index 3.
      if (i == arguments_) pointers_.push_back(nullptr);
      pointers_.push_back(strings_[i].data());
    }
    pointers_.push_back(nullptr);
  }
  char* const* argv() { return pointers_.data(); }
  char* const* envp() { return pointers_.data() + arguments_ + 1; }

 private:
  std::vector<std::string> strings_;
  std::size_t arguments_ = 0;
  std::vector<char*> pointers_;
};

std::string ResolveProgram(const std::string& program) {
  // A name with a slash is taken as it stands, as execve does no PATH search.
  if (program.find('/') != std::string::npos) return program;
  const std::optional<std::filesystem::path> found = FindOnPath(program);
  if (!found) throw std::runtime_error(program + " is not on PATH");
  return found->string();
}

// _exit skips the exit handlers and stream buffers copied from the parent. The parent sees a
// failed start as exit code 127.
[[noreturn]] void ChildFails() { _exit(127); }

}  // namespace

std::optional<std::filesystem::path> FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::stringstream folders(path);
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

ToolResult RunTool(const std::vector<std::string>& command) {
  std::vector<std::string> resolved = command;
  resolved[0] = ResolveProgram(command[0]);
  ExecArguments exec(resolved, {});
  int pipe_ends[2];
  // Close-on-exec keeps the pipe out of other programs, where a stray write end would delay end of
  // file. The copies made by dup2 do not carry the flag.
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // Standard error is short: a file that is read once the tool has ended.
  char err_name[] = "/tmp/dotveil-tool-err.XXXXXX";
  const int err_file = mkostemp(err_name, O_CLOEXEC);
  if (err_file < 0) throw std::runtime_error("cannot make a file for standard error");
  // Without a name the file lives until its last descriptor closes, so nothing is left behind in
  // /tmp.
  unlink(err_name);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int null_in = open("/dev/null", O_RDONLY);
    if (null_in < 0 || dup2(null_in, 0) < 0 || dup2(pipe_ends[1], 1) < 0 || dup2(err_file, 2) < 0)
      ChildFails();
    execve(exec.argv()[0], exec.argv(), exec.envp());
    ChildFails();
  }
  // While the parent held its own write end, read would never report end of file.
  close(pipe_ends[1]);
  ToolResult result;
  char buffer[65536];
  // A tool that hangs (an X server that stopped answering) is stopped, not waited for forever.
  const auto deadline = std::chrono::steady_clock::now() + kToolTimeout;
  bool timed_out = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd readable{pipe_ends[0], POLLIN, 0};
    // The time left is computed anew on each pass, so the 30 seconds cover the whole run and
    // steady output does not extend them.
    if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) == 0) {
      timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    const ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
    if (got > 0) {
      result.out.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipe_ends[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The child's descriptor shares this file offset, which stands after what it wrote.
  lseek(err_file, 0, SEEK_SET);
  for (;;) {
    const ssize_t got = read(err_file, buffer, sizeof buffer);
    if (got <= 0) break;
    result.err.append(buffer, static_cast<std::size_t>(got));
  }
  close(err_file);
  if (timed_out) {
    result.exit_code = -1;
    result.err += command[0] + " did not finish in time and was stopped\n";
  }
  return result;
}

ChildProcess::ChildProcess(const std::vector<std::string>& command,
                           const std::filesystem::path& folder,
                           const Environment& extra_environment,
                           const std::filesystem::path& out_file,
                           const std::filesystem::path& err_file) {
  std::vector<std::string> resolved = command;
  resolved[0] = ResolveProgram(command[0]);
  ExecArguments exec(resolved, extra_environment);
  // Converted before fork, since making strings may allocate memory, which is not
  // async-signal-safe.
  const std::string folder_text = folder.string();
  const std::string out_text = out_file.string();
  const std::string err_text = err_file.string();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    const int null_in = open("/dev/null", O_RDONLY);
    // Opened before chdir, so relative output paths start from the parent's folder, whereas a
    // relative program path is looked up in the new one.
    const int out = open(out_text.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_text.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (null_in < 0 || out < 0 || err < 0 || dup2(null_in, 0) < 0 || dup2(out, 1) < 0 ||
        dup2(err, 2) < 0 || chdir(folder_text.c_str()) != 0)
      ChildFails();
    execve(exec.argv()[0], exec.argv(), exec.envp());
    ChildFails();
  }
}

ChildProcess::~ChildProcess() { Kill(); }

// Clearing pid_ matters because the system may reuse a collected pid, and a later kill could hit a
// stranger. After a signal exit_code_ stays empty.
void ChildProcess::Reap(int status) {
  if (WIFEXITED(status)) exit_code_ = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) exit_signal_ = WTERMSIG(status);
  pid_ = -1;
}

// Not a pure query: WNOHANG gives 0 while the child runs, and its pid once it has ended, which
// stores the status here.
bool ChildProcess::running() {
  if (pid_ < 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) Reap(status);
  return pid_ >= 0;
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(kExitPoll);
  // Asked again so that an end during the last sleep still counts; a zero timeout becomes a plain
  // check.
  if (running()) return std::nullopt;
  return exit_code_;
}

std::chrono::milliseconds ChildProcess::CpuTime() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name may hold blanks; the fields after it are plain numbers.
  const std::size_t name_end = text.rfind(')');
  // After the child is collected pid_ is -1, no such entry exists and the empty text leads here.
  if (name_end == std::string::npos) throw std::runtime_error("cannot read the process times");
  // Skips the parenthesis and the blank: in "12 (a b) S 1" the rest starts at S, field 3.
  std::istringstream fields(text.substr(name_end + 2));
  std::string field;
  long long user_ticks = 0;
  long long system_ticks = 0;
  // Fields 3 to 13 (state to cmajflt) come first; utime and stime are fields 14 and 15.
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) user_ticks = std::stoll(field);
    if (number == 15) system_ticks = std::stoll(field);
  }
  const long ticks_per_second = sysconf(_SC_CLK_TCK);
  // At 100 ticks per second, 150 user and 50 system ticks give 2000 ms. Multiplying first keeps
  // the fraction of a second.
  return std::chrono::milliseconds((user_ticks + system_ticks) * 1000 / ticks_per_second);
}

void ChildProcess::Kill() {
  // A child that has already ended is collected here with its own status, not signalled.
  if (!running()) return;
  kill(pid_, SIGKILL);
  int status = 0;
  // Waits without WNOHANG, so that no zombie remains.
  if (waitpid(pid_, &status, 0) == pid_) Reap(status);
}

}  // namespace dotveil::testing
