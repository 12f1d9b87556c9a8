// The two command languages of the hosts: a headless script, parsed as dotveil-headless parses
// it, and dotveil-render's command line, run whole in a folder of its own that holds a data set,
// a PCX picture and a PNG map for the arguments to name.
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "fuzz_session.h"
#include "hosts/batch/batch_run.h"
#include "hosts/headless/script.h"

namespace dotveil::fuzz {

namespace {

constexpr char kArgumentSeparator = '\n';
constexpr std::size_t kMostArguments = 16;

std::uint64_t FoldCommand(std::uint64_t hash, const ScriptCommand& command) {
  hash = Fold(hash, std::to_string(command.line_number) + ":" +
                        std::to_string(command.action.index()));
  if (const auto* keys = std::get_if<QueueKeysCommand>(&command.action))
    hash = Fold(hash, std::to_string(keys->keys.size()));
  if (const auto* snap = std::get_if<SnapCommand>(&command.action))
    hash = Fold(hash, snap->file);
  if (const auto* text = std::get_if<TextCommand>(&command.action))
    hash = Fold(hash, text->file);
  return hash;
}

// The arguments in the input, one a line. Any that could name a place outside the run's own
// folder (a path with a separator before its end, or a name of dots only) is made a plain name,
// so that a run writes nowhere else.
std::vector<std::string> ArgumentsOf(Bytes input) {
  std::vector<std::string> arguments;
  std::string current;
  const auto finish = [&] {
    // A final separator stays: it asks for a folder, which is then made within the run's own.
    const bool names_folder = current.ends_with('/');
    std::replace(current.begin(), current.end(), '/', '_');
    if (names_folder) current.back() = '/';
    if (!current.empty() && current.find_first_not_of("./") == std::string::npos) current = "dots";
    arguments.push_back(current);
    current.clear();
  };
  for (std::uint8_t byte : input) {
    if (arguments.size() == kMostArguments) break;
    if (byte == kArgumentSeparator)
      finish();
    else
      current.push_back(static_cast<char>(byte));
  }
  if (arguments.size() < kMostArguments && !current.empty()) finish();
  return arguments;
}

// Runs in folder and comes back to where it was, however the run ends.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace

Outcome RunHeadlessScript(Bytes input) {
  const std::string text(input.begin(), input.end());
  Outcome outcome;
  outcome.checksum = kFoldStart;
  try {
    const std::vector<ScriptCommand> script = ParseScript(text);
    int previous_line = 0;
    for (const ScriptCommand& command : script) {
      if (command.line_number <= previous_line) outcome.broken = "commands out of line order";
      previous_line = command.line_number;
      outcome.checksum = FoldCommand(outcome.checksum, command);
    }
  } catch (const ScriptError& failure) {
    const std::string message = failure.what();
    if (!message.starts_with("script line ")) outcome.broken = "an error that names no line";
    outcome.checksum = Fold(outcome.checksum, message);
  }
  return outcome;
}

Outcome RunRenderCommandLine(Bytes input) {
  FuzzSession session("render_command_line");
  session.WriteFile("PICTURE.PCX", SquarePcx());
  WriteSquarePng(session.folder() / "MAP.png");
  const std::vector<std::string> arguments = ArgumentsOf(input);
  std::ostringstream out;
  std::ostringstream err;
  int status = 0;
  {
    const InFolder in_folder(session.folder());
    status = RunBatch(arguments, out, err);
  }
  Outcome outcome;
  if (status < kExitAllMade || status > kExitShapeHidden)
    outcome.broken = "an exit status outside 0 to 3: " + std::to_string(status);
  if (status == kExitBadArguments && err.str().find("(see --help)") == std::string::npos)
    outcome.broken = "bad arguments without a pointer to --help";
  if (status == kExitSomeFailed && err.str().empty() && out.str().empty())
    outcome.broken = "a failure that says nothing";
  // Nothing is written outside the run's folder: the scratch folder holds the runs' folders only.
  for (const auto& entry : std::filesystem::directory_iterator(session.folder().parent_path()))
    if (!entry.is_directory()) outcome.broken = "a file written beside the run's folder";
  outcome.checksum = Fold(Fold(Fold(kFoldStart, out.str()), err.str()), std::to_string(status));
  return outcome;
}

}  // namespace dotveil::fuzz
