// The command line of a build tool: --help, operands, and nothing else. An argument that looks
// like an option is refused instead of being taken for a file or folder name.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dotveil::tools {

inline constexpr int kToolExitHelp = 0;
inline constexpr int kToolExitBadArguments = 2;

struct ToolUsage {
  std::string_view name;         // "dotveil-samplegen"
  std::string_view operands;     // "OUTPUT_FOLDER"
  std::string_view description;  // what the tool writes, ended by a line feed
  std::size_t fewest_operands = 1;
  std::optional<std::size_t> most_operands = 1;  // nullopt: no limit
};

struct ToolArguments {
  std::vector<std::string> operands;
  std::optional<int> exit_status;  // set when the tool must end at once
};

// arguments excludes the program name. --help or -h, anywhere before "--", prints the usage and the
// description on out (status 0); an unknown option or a wrong number of operands is reported on err
// (status 2).
// "--" ends the options: what follows is an operand even if it begins with "-".
inline ToolArguments ReadToolArguments(std::span<const std::string> arguments,
                                       const ToolUsage& usage, std::ostream& out,
                                       std::ostream& err) {
  ToolArguments result;
  for (const std::string& argument : arguments) {
    if (argument == "--") break;
    if (argument == "--help" || argument == "-h") {
      out << "usage: " << usage.name << ' ' << usage.operands << "\n\n" << usage.description;
      result.exit_status = kToolExitHelp;
      return result;
    }
  }
  bool options_ended = false;
  for (const std::string& argument : arguments) {
    if (!options_ended && argument == "--") {
      options_ended = true;
    } else if (!options_ended && argument.size() > 1 && argument[0] == '-') {
      err << usage.name << ": unknown option " << argument << " (see --help)\n";
      result.exit_status = kToolExitBadArguments;
      return result;
    } else {
      result.operands.push_back(argument);
    }
  }
  const std::size_t count = result.operands.size();
  if (count < usage.fewest_operands || (usage.most_operands && count > *usage.most_operands)) {
    err << "usage: " << usage.name << ' ' << usage.operands << " (see --help)\n";
    result.exit_status = kToolExitBadArguments;
  }
  return result;
}

inline ToolArguments ReadToolArguments(int argc, char** argv, const ToolUsage& usage,
                                       std::ostream& out, std::ostream& err) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return ReadToolArguments(arguments, usage, out, err);
}

}  // namespace dotveil::tools
