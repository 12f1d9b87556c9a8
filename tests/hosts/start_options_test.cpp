// The command line of dotveil and dotveil-headless: --folder, --version, --help, operands; and
// where dotveil works when it is started.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/program_data_files.h"
#include "hosts/common/program_version.h"
#include "hosts/common/start_options.h"
#include "support/temp_folder.h"

namespace dotveil {
namespace {

// The fields are the program's name, the operand as usage and errors show it, how many operands it
// takes, and the description in the help text.
constexpr StartSyntax kHeadlessSyntax = {"dotveil-headless", "SCRIPT", 1, "Runs a script.\n"};
constexpr StartSyntax kWindowSyntax = {"dotveil", "", 0, "Runs in a window.\n"};

// What one reading of a command line produced. The options keep their defaults when a status was
// returned.
struct Outcome {
  int status = -1;  // -1: the program goes on with the options
  StartOptions options;
  std::string out;
  std::string err;
};

// ReadStartOptions returns either an exit status or the options. It writes to the streams it is
// given, so both texts can be captured and compared.
Outcome Read(const std::vector<std::string>& arguments, const StartSyntax& syntax) {
  std::ostringstream out, err;
  Outcome outcome;
  auto read = ReadStartOptions(arguments, syntax, out, err);
  // get_if gives null when the variant holds the options; status then stays at -1.
  if (const int* status = std::get_if<int>(&read))
    outcome.status = *status;
  else
    outcome.options = std::get<StartOptions>(read);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

struct GoodCase {
  std::vector<std::string> arguments;
  std::optional<std::string> folder;
  std::vector<std::string> operands;
};

TEST(StartOptionsTest, ReadsTheFolderAndTheOperands) {
  // The folder may come before or after the operand, and as one argument or two. The argument
  // after "--folder" is taken as it is, even if it starts with dashes, and "~" is not expanded at
  // this stage. After "--" everything is an operand, and a lone "-" is one as well.
  const GoodCase cases[] = {
      {{"s.txt"}, std::nullopt, {"s.txt"}},
      {{"--folder", "work", "s.txt"}, "work", {"s.txt"}},
      {{"s.txt", "--folder", "work"}, "work", {"s.txt"}},
      {{"--folder=~/Dotveil", "s.txt"}, "~/Dotveil", {"s.txt"}},
      {{"--folder", "--odd name", "s.txt"}, "--odd name", {"s.txt"}},
      {{"--", "--folder"}, std::nullopt, {"--folder"}},
      {{"-"}, std::nullopt, {"-"}},
  };
  // The first argument labels a failure, so each row needs at least one.
  for (const GoodCase& c : cases) {
    const Outcome outcome = Read(c.arguments, kHeadlessSyntax);
    EXPECT_EQ(outcome.status, -1) << c.arguments.front() << ": " << outcome.err;
    EXPECT_EQ(outcome.options.folder, c.folder) << c.arguments.front();
    EXPECT_EQ(outcome.options.operands, c.operands) << c.arguments.front();
    EXPECT_EQ(outcome.out + outcome.err, "");
  }
}

// The syntax is a pointer so that rows for both programs can share one table.
struct BadCase {
  std::vector<std::string> arguments;
  const StartSyntax* syntax;
  const char* message;
};

TEST(StartOptionsTest, RefusesWhatTheProgramDoesNotTake) {
  // The same stray argument is judged by the syntax: one operand is right for dotveil-headless but
  // one too many for dotveil. An empty value after "--folder=" counts as a missing folder.
  const BadCase cases[] = {
      {{}, &kHeadlessSyntax, "dotveil-headless: missing SCRIPT (see --help)\n"},
      {{"a", "b"}, &kHeadlessSyntax, "dotveil-headless: unexpected argument b (see --help)\n"},
      {{"--folder"}, &kHeadlessSyntax, "dotveil-headless: --folder needs a folder (see --help)\n"},
      {{"--folder=", "s"}, &kHeadlessSyntax, "dotveil-headless: --folder needs a folder (see --help)\n"},
      {{"--colour", "s"}, &kHeadlessSyntax, "dotveil-headless: unknown option --colour (see --help)\n"},
      {{"extra"}, &kWindowSyntax, "dotveil: unexpected argument extra (see --help)\n"},
      {{"-f", "x"}, &kWindowSyntax, "dotveil: unknown option -f (see --help)\n"},
  };
  for (const BadCase& c : cases) {
    const Outcome outcome = Read(c.arguments, *c.syntax);
    EXPECT_EQ(outcome.status, kExitBadCommandLine) << c.message;
    EXPECT_EQ(outcome.err, c.message);
    // A refusal goes to the error stream alone.
    EXPECT_EQ(outcome.out, "");
  }
}

TEST(StartOptionsTest, AnswersVersionAndHelpAtOnce) {
  const Outcome version = Read({"--version"}, kWindowSyntax);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "dotveil " + std::string(kProgramVersion) + "\n");
  // --help wins over everything else on the line, even a line that would be refused.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--help"}, {"-h", "a", "b"}, {"--version", "--help"}}) {
    const Outcome help = Read(arguments, kHeadlessSyntax);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, StartUsageText(kHeadlessSyntax));
    EXPECT_EQ(help.err, "");
  }
  const std::string usage = StartUsageText(kHeadlessSyntax);
  EXPECT_NE(usage.find("dotveil-headless [--folder DIR] SCRIPT\n"), std::string::npos) << usage;
  EXPECT_NE(usage.find("Runs a script.\n"), std::string::npos) << usage;
}

// One start of the program: its arguments, the files around it and its home, with the choice
// expected. A null home stands for an unset HOME.
struct FolderCase {
  const char* what;
  std::vector<std::string> arguments;
  std::vector<std::string> files;  // what the current folder holds
  const char* home;
  std::optional<std::string> folder;
  // True only when the home folder was chosen without the user naming one.
  bool by_default;
};

TEST(ChooseWorkFolderTest, StaysOnlyWhereTheDataFilesAreOrWhereTheUserSaid) {
  // Mixed case shows that names match whatever their case. SPHERE.PCX is an extra file and not one
  // of the five.
  const std::vector<std::string> all_five = {"DOTVEIL.DAT", "Vis.dat",     "dotpat.DAT",
                                             "CircPat.dat", "squrpat.dat", "SPHERE.PCX"};
  // Names that only look like the missing one do not stand for it.
  const std::vector<std::string> no_squares = {"dotveil.dat", "vis.dat",         "dotpat.dat",
                                               "circpat.dat", "squrpat.dat.old", "xsqurpat.dat"};
  // A folder named by the user wins, whether or not the data files are here. Otherwise the current
  // folder is kept if it has all five, and the home work folder is chosen if it does not. Without
  // a usable HOME there is nowhere else to go, and --help and --version choose no folder, even
  // next to --folder.
  const FolderCase cases[] = {
      {"all five, in mixed case", {}, all_five, "/home/ann", std::nullopt, false},
      {"one missing", {}, no_squares, "/home/ann", "~/Dotveil", true},
      {"an empty folder", {}, {}, "/home/ann", "~/Dotveil", true},
      {"--folder, one missing", {"--folder", "work"}, no_squares, "/home/ann", "work", false},
      {"--folder, data files here", {"--folder=~/x"}, all_five, "/home/ann", "~/x", false},
      {"HOME unset", {}, no_squares, nullptr, std::nullopt, false},
      {"HOME empty", {}, {}, "", std::nullopt, false},
      {"--help", {"--help"}, {}, "/home/ann", std::nullopt, false},
      {"--version", {"--version"}, {}, "/home/ann", std::nullopt, false},
      {"--version --folder", {"--version", "--folder", "w"}, {}, "/home/ann", std::nullopt, false},
  };
  for (const FolderCase& c : cases) {
    // A new folder for each row, so no file from an earlier row counts.
    testing::TempFolder current;
    for (const std::string& file : c.files) current.Write(file, "data");
    // The current folder and the home are passed in, so the test changes neither the process's
    // folder nor its environment.
    const WorkFolderChoice choice =
        ChooseWorkFolder(ParseStartOptions(c.arguments), current.path(),
                         {ProgramDataFileNames(), kHomeWorkFolder}, c.home);
    EXPECT_EQ(choice.folder, c.folder) << c.what;
    EXPECT_EQ(choice.by_default, c.by_default) << c.what;
  }
}

TEST(ProgramVersionTest, IsTheBuildsVersionNumber) {
  // Digits and dots, as the package's version needs it.
  ASSERT_FALSE(kProgramVersion.empty());
  // npos means no other character was found. An empty string would give that too, which is why
  // emptiness is ruled out first.
  EXPECT_EQ(kProgramVersion.find_first_not_of("0123456789."), std::string_view::npos)
      << kProgramVersion;
}

}  // namespace
}  // namespace dotveil
