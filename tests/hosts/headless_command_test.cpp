// The dotveil-headless command on the real program: a session from the title screen to F10,
// a session that ends in the error handler, and scripts that cannot be used.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/png_reader.h"
#include "support/temp_folder.h"

namespace dotveil {
namespace {

using testing::TempFolder;

struct CommandResult {
  std::string out;
  std::string err;
  int exit_code = -1;
};

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs dotveil-headless with its working directory in folder; the streams are caught in files
// outside the folder so that the program's directory listings never see them.
CommandResult RunCommand(const TempFolder& folder, const std::string& arguments) {
  const char* bin_dir = std::getenv("DOTVEIL_BIN_DIR");
  if (!bin_dir) {
    ADD_FAILURE() << "DOTVEIL_BIN_DIR is not set";
    return {};
  }
  TempFolder streams;
  const std::string command =
      "cd '" + folder.path().string() + "' && '" + bin_dir + "/dotveil-headless' " + arguments +
      " >'" + (streams / "out").string() + "' 2>'" + (streams / "err").string() + "' </dev/null";
  const int status = std::system(command.c_str());
  CommandResult result;
  result.out = ReadText(streams / "out");
  result.err = ReadText(streams / "err");
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(HeadlessCommandTest, RunsTheProgramFromTheTitleScreenToF10) {
  TempFolder folder;
  folder.CopyProgramDataFiles();
  folder.Write("session.txt",
               "# title, main menu, quit\n"
               "clock 10:00:00.00\n"
               "snap title.png\n"
               "key Enter\n"
               "text menu.txt\n"
               "key F10\n");
  const CommandResult result = RunCommand(folder, "session.txt");
  EXPECT_EQ(result.out, "snap title.png\ntext menu.txt\nend: quit\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 0);

  std::string error;
  const auto title = testing::ReadStoredPng(folder / "title.png", error);
  ASSERT_TRUE(title) << error;
  EXPECT_EQ(title->width_px, 320);
  EXPECT_EQ(title->height_px, 200);
  EXPECT_EQ(title->palette.size(), 256u);

  const std::vector<std::string> menu = Lines(ReadText(folder / "menu.txt"));
  ASSERT_EQ(menu.size(), 30u);
  EXPECT_TRUE(menu[0].starts_with("┌─")) << menu[0];
  EXPECT_NE(menu[10].find(" Process a PCX File"), std::string::npos) << menu[10];
}

TEST(HeadlessCommandTest, AnErrorEndsWithItsNumberAndTheRowsOnStandardError) {
  TempFolder folder;  // no data files: the banner is missing
  folder.Write("session.txt", "key Enter\n");
  const CommandResult result = RunCommand(folder, "session.txt");
  EXPECT_EQ(result.out, "end: error 53\n");
  EXPECT_NE(result.err.find("File Not Found!!!!!"), std::string::npos) << result.err;
  EXPECT_EQ(result.exit_code, 1);
}

TEST(HeadlessCommandTest, ScriptsThatCannotBeUsedExitWithTwo) {
  TempFolder folder;
  folder.Write("bad.txt", "key Enter\nwait 5\n");
  const CommandResult bad = RunCommand(folder, "bad.txt");
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "script line 2: unknown command \"wait\"\n");
  EXPECT_EQ(bad.exit_code, 2);

  const CommandResult missing = RunCommand(folder, "absent.txt");
  EXPECT_EQ(missing.err, "dotveil-headless: cannot read the script absent.txt\n");
  EXPECT_EQ(missing.exit_code, 2);

  // A script is parsed whole before it runs, so one beyond 16 MiB is refused unread: here a
  // sparse file of a gigabyte.
  {
    std::ofstream big((folder / "big.txt").string(), std::ios::binary);
  }
  std::filesystem::resize_file(folder / "big.txt", std::uintmax_t{1} << 30);
  const CommandResult too_large = RunCommand(folder, "big.txt");
  EXPECT_EQ(too_large.err,
            "dotveil-headless: the script big.txt is larger than 16 MiB, more than a script may "
            "hold\n");
  EXPECT_EQ(too_large.exit_code, 2);
  // One of just 16 MiB is read (and here refused for its first line).
  folder.Write("big.txt", "wait 5\n");
  std::filesystem::resize_file(folder / "big.txt", std::uintmax_t{16} << 20);
  const CommandResult at_limit = RunCommand(folder, "big.txt");
  EXPECT_EQ(at_limit.err, "script line 1: unknown command \"wait\"\n");
  EXPECT_EQ(at_limit.exit_code, 2);

  const CommandResult no_script = RunCommand(folder, "");
  EXPECT_EQ(no_script.exit_code, 2);
}

}  // namespace
}  // namespace dotveil
