/*
 * Turns the command line into options and settles which folder the program works in.
 * ReadStartOptions wraps the parser: it answers help and version requests itself, checks the
 * operand count and turns usage errors into a message and an exit status. ChooseWorkFolder decides
 * from the parsed options without creating anything, while PrepareWorkFolder does the laying out.
 */
#include "hosts/common/start_options.h"

#include <algorithm>
#include <cstdlib>

#include "device/file_names.h"
#include "hosts/common/data_folder.h"
#include "hosts/common/program_version.h"
#include "hosts/common/terminal_text.h"
#include "hosts/common/work_folder.h"

namespace dotveil {

namespace {

constexpr std::string_view kFolderOption = "--folder";
constexpr std::string_view kEndOfOptions = "--";

// Whether a folder's entries hold the name, in any case of letters, as the program opens it.
bool HasEntryNamed(const std::vector<std::string>& entries, const std::string& name) {
  return std::any_of(entries.begin(), entries.end(), [&name](const std::string& entry) {
    return file_names::EqualIgnoringCase(entry, name);
  });
}

}  // namespace

StartOptions ParseStartOptions(std::span<const std::string> arguments) {
  StartOptions options;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" and an empty argument are operands, and so is everything after "--", which lets a
    // name such as "-x" be passed. The empty test has to come before front(), which is undefined
    // on an empty string.
    if (options_ended || argument.empty() || argument.front() != '-' || argument == "-") {
      options.operands.push_back(argument);
    } else if (argument == kEndOfOptions) {
      options_ended = true;
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == kFolderOption) {
      if (i + 1 == arguments.size()) throw StartUsageError("--folder needs a folder");
      // The next argument is taken whatever it looks like, so "--folder --help" names a folder
      // called "--help". A later --folder replaces an earlier one.
      options.folder = arguments[++i];
    } else if (argument.starts_with(std::string(kFolderOption) + "=")) {
      // The + 1 skips the equals sign: "--folder=a=b" gives "a=b".
      options.folder = argument.substr(kFolderOption.size() + 1);
    } else {
      throw StartUsageError("unknown option " + argument);
    }
  }
  // Tested after the loop to cover both spellings, "--folder=" and an empty argument following
  // --folder. Only the last value given counts.
  if (options.folder && options.folder->empty()) throw StartUsageError("--folder needs a folder");
  return options;
}

std::string StartUsageText(const StartSyntax& syntax) {
  std::string operands;
  if (!syntax.operands.empty()) operands = " " + std::string(syntax.operands);
  const std::string program(syntax.program);
  return "Usage:\n  " + program + " [--folder DIR]" + operands + "\n  " + program +
         " --version\n  " + program + " --help\n\n" + std::string(syntax.summary) +
         "\n"
         "  --folder DIR  work in DIR (made when needed), laid out first: the data files\n"
         "                refreshed from the installation, the samples added where missing\n"
         "  --version     print the version\n"
         "  --help, -h    print this text\n";
}

std::variant<StartOptions, int> ReadStartOptions(std::span<const std::string> arguments,
                                                 const StartSyntax& syntax, std::ostream& out,
                                                 std::ostream& err) {
  try {
    StartOptions options = ParseStartOptions(arguments);
    // Answered before the operands are counted, so "--help" works without them, and help wins over
    // version when both are given. An unknown option still fails, because parsing has already
    // finished.
    if (options.help) {
      out << StartUsageText(syntax);
      return 0;
    }
    if (options.version) {
      PrintVersion(out, syntax.program);
      return 0;
    }
    if (options.operands.size() != syntax.operand_count) {
      // Indexes start at 0, so the operand at operand_count is the first one too many.
      if (options.operands.size() > syntax.operand_count)
        throw StartUsageError("unexpected argument " + options.operands[syntax.operand_count]);
      throw StartUsageError("missing " + std::string(syntax.operands));
    }
    return options;
  } catch (const StartUsageError& failure) {
    // The message can quote the user's argument, so its control characters are escaped before they
    // reach the terminal.
    err << syntax.program << ": " << ForTerminal(failure.what()) << " (see --help)\n";
    return kExitBadCommandLine;
  }
}

WorkFolderChoice ChooseWorkFolder(const StartOptions& options,
                                  const std::filesystem::path& current_folder,
                                  const DefaultWorkFolder& fallback, const char* home) {
  if (options.help || options.version) return {};
  if (options.folder) return {options.folder, false};
  const std::vector<std::string> entries = file_names::FolderEntryNames(current_folder);
  // An empty data_files list also makes this true, which keeps the current folder.
  const bool holds_data_files = std::all_of(
      fallback.data_files.begin(), fallback.data_files.end(),
      [&entries](const std::string& data_file) { return HasEntryNamed(entries, data_file); });
  if (holds_data_files || !home || !*home) return {};
  return {fallback.folder, true};
}

// A default such as "~/Dotveil" does not pass through a shell, so the "~" is expanded here; with
// HOME unset or empty the name is used as written.
std::filesystem::path PrepareWorkFolder(const std::string& name) {
  const std::filesystem::path folder = ExpandHomeFolder(name, std::getenv("HOME"));
  LayOutWorkFolder(folder, InstalledDataFolder());
  return folder;
}

}  // namespace dotveil
