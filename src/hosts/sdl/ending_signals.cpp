#include "hosts/sdl/ending_signals.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

#include "files/recorded_temporaries.h"

namespace dotveil {

namespace {

// The sanitizers report crashes themselves, with more to say; their handlers stay.
#if !defined(__SANITIZE_ADDRESS__)
constexpr int kCrashes[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
#endif

volatile std::sig_atomic_t pending_signal = 0;
const char* crash_prefix = "";

void NoteEndRequest(int signal_number) {
  if (pending_signal != 0) {
    // Asked twice: the program did not get to its quit path; the default action ends it now,
    // with the files being written under temporary names removed first.
    RemoveProgramTemporaries();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
    return;
  }
  pending_signal = signal_number;
}

#if !defined(__SANITIZE_ADDRESS__)
void WriteText(const char* text) {
  const std::size_t length = std::strlen(text);
  if (write(STDERR_FILENO, text, length) < 0) return;
}

// Only async-signal-safe calls: write, then the default action once more (SA_RESETHAND).
void ReportCrash(int signal_number) {
  char number[4] = {static_cast<char>('0' + signal_number / 10 % 10),
                    static_cast<char>('0' + signal_number % 10), '\0', '\0'};
  WriteText(crash_prefix);
  WriteText(": ended by signal ");
  WriteText(signal_number >= 10 ? number : number + 1);
  WriteText(" (crashed)\n");
  std::raise(signal_number);
}
#endif

void Install(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void WatchEndingSignals(const char* program_name) {
  crash_prefix = program_name;
  for (int signal_number : kEndingSignals) Install(signal_number, NoteEndRequest, SA_RESTART);
#if !defined(__SANITIZE_ADDRESS__)
  for (int signal_number : kCrashes) Install(signal_number, ReportCrash, SA_RESETHAND);
#endif
}

std::optional<int> PendingEndingSignal() {
  const int signal_number = pending_signal;
  if (signal_number == 0) return std::nullopt;
  return signal_number;
}

std::string DescribeEndingSignal(int signal_number) {
  const char* name = strsignal(signal_number);
  return "ended by signal " + std::to_string(signal_number) + " (" + (name ? name : "unknown") +
         ")";
}

}  // namespace dotveil
