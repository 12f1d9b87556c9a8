// The build tools' command line: --help, unknown options and the number of operands.
#include "common/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "support/temp_folder.h"

namespace dotveil::tools {
namespace {

// The last two values bound the number of operands: at least 2 and, with nullopt, no upper limit.
// So "a" alone is refused while "a b c" passes.
const ToolUsage kUsage{"dotveil-example", "IN OUT [MORE ...]", "Copies IN to OUT.\n", 2,
                       std::nullopt};
// Leaves the operand limits at their defaults, which the cases below pin to exactly one: none and
// two are refused.
const ToolUsage kOneFolder{"dotveil-example", "OUTDIR", "Writes into OUTDIR.\n"};

// One command line and what reading it must give. A status of nullopt means the tool goes on with
// its work; 0 after help or 2 after a refusal is the status to exit with.
struct Case {
  const char* what;
  const ToolUsage* usage;
  std::vector<std::string> arguments;
  std::optional<int> status;
  std::vector<std::string> operands;
  const char* out;
  const char* err;
};

TEST(ToolCommandLineTest, HelpUnknownOptionsAndOperands) {
  const Case cases[] = {
      {"help",
       &kUsage,
       {"a", "--help"},
       0,
       {},
       "usage: dotveil-example IN OUT [MORE ...]\n\nCopies IN to OUT.\n",
       ""},
      {"short help",
       &kOneFolder,
       {"-h"},
       0,
       {},
       "usage: dotveil-example OUTDIR\n\nWrites into OUTDIR.\n",
       ""},
      {"help wins over an unknown option",
       &kOneFolder,
       {"--size", "--help"},
       0,
       {},
       "usage: dotveil-example OUTDIR\n\nWrites into OUTDIR.\n",
       ""},
      {"unknown option",
       &kOneFolder,
       {"--size"},
       2,
       {},
       "",
       "dotveil-example: unknown option --size (see --help)\n"},
      {"unknown short option",
       &kUsage,
       {"a", "-x", "b"},
       2,
       {},
       "",
       "dotveil-example: unknown option -x (see --help)\n"},
      {"too few",
       &kUsage,
       {"a"},
       2,
       {"a"},
       "",
       "usage: dotveil-example IN OUT [MORE ...] (see --help)\n"},
      {"too many",
       &kOneFolder,
       {"a", "b"},
       2,
       {"a", "b"},
       "",
       "usage: dotveil-example OUTDIR (see --help)\n"},
      {"none", &kOneFolder, {}, 2, {}, "", "usage: dotveil-example OUTDIR (see --help)\n"},
      {"operands", &kUsage, {"a", "b", "c"}, std::nullopt, {"a", "b", "c"}, "", ""},
      {"a lone dash is an operand", &kOneFolder, {"-"}, std::nullopt, {"-"}, "", ""},
      {"after --, names beginning with -",
       &kOneFolder,
       {"--", "--help"},
       std::nullopt,
       {"--help"},
       "",
       ""},
  };
  for (const Case& c : cases) {
    // Fresh streams for each case let the exact comparisons below also catch text on the wrong
    // stream.
    std::ostringstream out, err;
    const ToolArguments result = ReadToolArguments(c.arguments, *c.usage, out, err);
    EXPECT_EQ(result.exit_status, c.status) << c.what;
    // Operands count only when the tool goes on; those listed beside a status, as in "too few",
    // are not compared.
    if (!c.status) {
      EXPECT_EQ(result.operands, c.operands) << c.what;
    }
    EXPECT_EQ(out.str(), c.out) << c.what;
    EXPECT_EQ(err.str(), c.err) << c.what;
  }
}

// The sample writer once took --help for the folder to write into.
TEST(ToolCommandLineTest, SampleWriterMakesNoFolderForAnOption) {
  testing::TempFolder folder;
  for (const auto& [argument, status] :
       {std::pair{"--help", 0}, std::pair{"--folder", 2}, std::pair{"-v", 2}}) {
    // The program runs inside the temporary folder, so an option taken for a relative folder name
    // would leave that folder there.
    const std::string command = "cd '" + folder.path().string() + "' && '" DOTVEIL_SAMPLEGEN "' " +
                                argument + " >/dev/null 2>&1";
    // The result is a wait status, not the exit code itself: WEXITSTATUS unpacks it, and has a
    // meaning only once WIFEXITED holds.
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << argument;
    EXPECT_EQ(WEXITSTATUS(raw), status) << argument;
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << argument;
  }
}

}  // namespace
}  // namespace dotveil::tools
