/*
 * Turns script text into typed commands in one pass. ParseScript splits it into lines and drops
 * blank ones and comments; ParseLine cuts off the command word and hands the rest to the parser
 * for that command. The first problem leaves through Fail as a ScriptError, so a caller gets the
 * whole list or nothing. The string views passed along point into the caller's text, and what a
 * command keeps is copied out of it.
 */
#include "hosts/headless/script.h"

#include <charconv>
#include <cmath>

#include "device/local_clock.h"
#include "hosts/common/time_of_day.h"
#include "device/utf8.h"
#include "hosts/headless/key_names.h"

namespace dotveil {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// Being noreturn, it lets the parsers use an optional's value right after the check that calls it.
[[noreturn]] void Fail(int line_number, const std::string& problem) {
  throw ScriptError("script line " + std::to_string(line_number) + ": " + problem);
}

// A step in seconds: digits, optionally a point and more digits; at most a day.
std::optional<double> ParseStep(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // ".5" and "5." are both accepted, but a point alone is not.
  if (whole.empty() && fraction.empty()) return std::nullopt;
  // Checked before the conversion because std::from_chars would also take a sign, an exponent as
  // in "1e3", "inf" or "nan".
  for (std::string_view part : {whole, fraction})
    for (char c : part)
      if (c < '0' || c > '9') return std::nullopt;
  double value = 0;
  const std::string digits(text);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (!std::isfinite(value) || value > kHundredthsPerDay / 100.0) return std::nullopt;
  return value;
}

// A run of blanks separates words just as one blank does, and text of blanks alone gives no words.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (true) {
    i = text.find_first_not_of(kBlanks, i);
    if (i == std::string_view::npos) break;
    std::size_t end = text.find_first_of(kBlanks, i);
    if (end == std::string_view::npos) end = text.size();
    words.push_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

ClockCommand ParseClock(int line_number, std::string_view argument) {
  const std::vector<std::string_view> words = Words(argument);
  const char* usage = "clock needs a time HH:MM:SS.hh, optionally followed by step S";
  // Two words are refused as well, so "step" without a number gets the usage message.
  if (words.size() != 1 && !(words.size() == 3 && words[1] == "step")) Fail(line_number, usage);
  ClockCommand clock;
  const std::optional<int> time = ParseTimeOfDay(words[0]);
  if (!time) Fail(line_number, "\"" + std::string(words[0]) + "\" is not a time HH:MM:SS.hh");
  clock.hundredths_since_midnight = *time;
  if (words.size() == 3) {
    clock.step_seconds = ParseStep(words[2]);
    if (!clock.step_seconds)
      Fail(line_number, "\"" + std::string(words[2]) + "\" is not a step in seconds");
  }
  return clock;
}

IdleCommand ParseIdle(int line_number, std::string_view argument) {
  const std::string_view count = TrimBlanks(argument);
  IdleCommand idle;
  // The number has to fill the whole argument: "3x" stops early and is refused, and a count too
  // large for an int comes back as an error. "-1" does convert, so the sign needs its own test.
  const auto [end, error] =
      std::from_chars(count.data(), count.data() + count.size(), idle.requests);
  if (count.empty() || error != std::errc() || end != count.data() + count.size() ||
      idle.requests < 0)
    Fail(line_number, "idle needs a whole number of requests, 0 or more");
  return idle;
}

// Blanks around the name are trimmed, so the blank key cannot be given as itself; its name is
// Space.
QueueKeysCommand ParseKey(int line_number, std::string_view argument) {
  const std::string_view name = TrimBlanks(argument);
  const std::optional<Key> key = KeyFromName(name);
  if (!key) Fail(line_number, "\"" + std::string(name) + "\" is not a key");
  return {{*key}};
}

// The argument is not trimmed, since blanks at either end are keys to type too.
QueueKeysCommand ParseType(int line_number, std::string_view argument) {
  const std::optional<std::u32string> code_points = DecodeUtf8(argument);
  if (!code_points) Fail(line_number, "the text to type is not UTF-8");
  QueueKeysCommand command;
  const std::string characters = Utf8ToCp437(argument);
  // Code page 437 has one byte per character, so a differing count means that some character was
  // not converted one for one.
  if (characters.size() != code_points->size())
    Fail(line_number, "the text to type holds a character that has no key");
  for (char c : characters) command.keys.push_back(CharKey(c));
  return command;
}

// Only the ends are trimmed; blanks inside a name belong to it, as in "snap my picture.png".
std::string ParseFileName(int line_number, std::string_view command, std::string_view argument) {
  const std::string_view file = TrimBlanks(argument);
  if (file.empty()) Fail(line_number, std::string(command) + " needs a file name");
  return std::string(file);
}

// The line must hold something other than blanks, which ParseScript makes sure of; otherwise
// substr would throw std::out_of_range. Just one blank is taken off after the command word, so
// "type" followed by two blanks and "hi" types a blank, h and i. Command words have to match in
// case, unlike the names of keys.
ScriptCommand ParseLine(int line_number, std::string_view line) {
  const std::string_view content = line.substr(line.find_first_not_of(kBlanks));
  const std::size_t blank = content.find_first_of(kBlanks);
  const std::string_view command = content.substr(0, blank);
  // Everything after the one blank that ends the command word.
  const std::string_view argument =
      blank == std::string_view::npos ? std::string_view() : content.substr(blank + 1);
  ScriptCommand parsed;
  parsed.line_number = line_number;
  if (command == "key")
    parsed.action = ParseKey(line_number, argument);
  else if (command == "type")
    parsed.action = ParseType(line_number, argument);
  else if (command == "clock")
    parsed.action = ParseClock(line_number, argument);
  else if (command == "idle")
    parsed.action = ParseIdle(line_number, argument);
  else if (command == "snap")
    parsed.action = SnapCommand{ParseFileName(line_number, command, argument)};
  else if (command == "text")
    parsed.action = TextCommand{ParseFileName(line_number, command, argument)};
  else
    Fail(line_number, "unknown command \"" + std::string(command) + "\"");
  return parsed;
}

}  // namespace

std::vector<ScriptCommand> ParseScript(std::string_view text) {
  std::vector<ScriptCommand> commands;
  int line_number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // For a last line without a line feed this lands one past the end of the text and stops the
    // loop. A final line feed does not start another line.
    start = end + 1;
    // Counted before blank lines and comments are skipped, so that messages give the line's place
    // in the script.
    ++line_number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    // The trimmed copy only decides whether to skip, which also lets a comment be indented.
    // ParseLine gets the untrimmed line, or a type command would lose its trailing blanks.
    const std::string_view content = TrimBlanks(line);
    if (content.empty() || content.front() == '#') continue;
    commands.push_back(ParseLine(line_number, line));
  }
  return commands;
}

}  // namespace dotveil
