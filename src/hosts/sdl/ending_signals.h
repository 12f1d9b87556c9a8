// The signals that end the window program from outside. None of them may end it without a word:
// a request to end (SIGTERM, SIGINT, SIGHUP, SIGQUIT) is noted and the program ends through its
// quit path, then says why, its files being written left complete or removed on the way out; a
// second one ends it at once, after removing the temporaries of the files being written. A crash
// prints its signal before the system's own handling goes on.
#pragma once

#include <optional>
#include <string>

namespace dotveil {

// Installs the handlers; program_name prefixes the crash line.
void WatchEndingSignals(const char* program_name);

// The request to end that arrived, if any.
std::optional<int> PendingEndingSignal();

// "ended by signal 15 (Terminated)".
std::string DescribeEndingSignal(int signal_number);

}  // namespace dotveil
