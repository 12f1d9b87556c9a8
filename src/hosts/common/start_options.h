// The command line shared by dotveil and dotveil-headless: [--folder DIR] before the program's
// own operands, and --version and --help, which answer at once.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dotveil {

// Exit status for a command line that does not make sense (the message says why).
inline constexpr int kExitBadCommandLine = 2;

class StartUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct StartOptions {
  std::optional<std::string> folder;  // --folder DIR, as given
  bool version = false;
  bool help = false;
  std::vector<std::string> operands;
};

// Throws StartUsageError for an unknown option or a --folder without a folder.
StartOptions ParseStartOptions(std::span<const std::string> arguments);

// How a program's command line reads, for its usage text.
struct StartSyntax {
  std::string_view program;   // "dotveil"
  std::string_view operands;  // "SCRIPT", or empty
  std::size_t operand_count = 0;
  std::string_view summary;   // what the program does, one or more lines ending in '\n'
};

std::string StartUsageText(const StartSyntax& syntax);

// Reads the command line: for --help and --version it writes the answer to out, and for a bad
// command line the reason to err, and returns the exit status to end with; otherwise the options.
std::variant<StartOptions, int> ReadStartOptions(std::span<const std::string> arguments,
                                                 const StartSyntax& syntax, std::ostream& out,
                                                 std::ostream& err);

// Where a program works when it does not simply stay in its current folder.
struct DefaultWorkFolder {
  std::vector<std::string> data_files;  // the current folder is used as it is when it holds these
  std::string folder;                   // otherwise this, as --folder takes it ("~/Dotveil")
};

// Where a program starts working, decided before anything is made.
struct WorkFolderChoice {
  // The folder to lay out as --folder does and to work in; none: the current folder as it is.
  std::optional<std::string> folder;
  // The folder is the default one, not the user's choice: the program says where it works.
  bool by_default = false;
};

// The folder --folder names; else the current folder when it holds every data file of the
// default (in any case of letters); else the default's folder, when there is a home folder for it
// (home set and not empty). --help and --version choose nothing: they lay out no folder.
WorkFolderChoice ChooseWorkFolder(const StartOptions& options,
                                  const std::filesystem::path& current_folder,
                                  const DefaultWorkFolder& fallback, const char* home);

// The folder that --folder names, home expanded, laid out for the program from the installed
// data folder. Throws std::runtime_error when it cannot be laid out.
std::filesystem::path PrepareWorkFolder(const std::string& name);

}  // namespace dotveil
