// A headless session's script: one command a line (key, type, clock, idle, snap, text), parsed
// whole before the program starts so that a faulty script never runs half-way.
// The headless host's one public entry besides its command: what lies outside the hosts (fuzz
// targets) parses scripts only here.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "device/keys.h"

namespace dotveil {

// key K and type TEXT: keys to queue, in order.
struct QueueKeysCommand {
  std::vector<Key> keys;
};
// clock HH:MM:SS.hh [step S]: the clock's next reading, and how far each further one moves.
struct ClockCommand {
  int hundredths_since_midnight = 0;
  std::optional<double> step_seconds;
};
// idle N: the next N requests for a key that find none get none.
struct IdleCommand {
  int requests = 0;
};
// snap FILE: a PNG picture of the screen.
struct SnapCommand {
  std::string file;
};
// text FILE: the characters of the screen's text cells.
struct TextCommand {
  std::string file;
};

struct ScriptCommand {
  int line_number = 0;
  std::variant<QueueKeysCommand, ClockCommand, IdleCommand, SnapCommand, TextCommand> action;
};

// A script that cannot be used; the message names the line.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses a whole script. Blank lines and lines beginning with # are skipped; a line may end
// with a carriage return. Throws ScriptError for the first line that is not a command.
std::vector<ScriptCommand> ParseScript(std::string_view text);

}  // namespace dotveil
