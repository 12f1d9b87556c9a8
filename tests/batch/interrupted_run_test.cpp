// dotveil-render ended from outside part way through a batch leaves nothing half done in its
// output folder: no hidden temporary remains, and every output name holds the file it held
// before or a whole new picture. Ended by a signal at several points of the run; by a reader of
// its results that went away (the run stops, says so in one line, and exits 1); and with the
// output folder moved away under it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch_fixture.h"
#include "pictures/png_fixture.h"
#include "support/temp_folder.h"

namespace dotveil::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemporaryPrefix = ".dotveil-";
constexpr std::string_view kOldOutput = "the picture of an earlier run";
// How long a state of the run is waited for before the test gives up on it.
constexpr auto kPatience = std::chrono::seconds(kSecondsToAnswer);

const char* RenderProgram() {
  static const std::string program = [] {
    const char* bin = std::getenv("DOTVEIL_BIN_DIR");
    return bin ? std::string(bin) + "/dotveil-render" : std::string();
  }();
  return program.empty() ? nullptr : program.c_str();
}

// dotveil-render started with arguments, its standard output and error going to out_fd and
// err_fd, every ending signal at its default and none held back, as from a shell.
pid_t StartRender(const std::vector<std::string>& arguments, int out_fd, int err_fd) {
  std::vector<char*> argv{const_cast<char*>(RenderProgram())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child != 0) return child;
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
    std::signal(signal_number, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  dup2(out_fd, STDOUT_FILENO);
  dup2(err_fd, STDERR_FILENO);
  alarm(kSecondsToAnswer);  // a run that hangs fails its test
  execv(argv[0], argv.data());
  _exit(127);
}

int WaitForEnd(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return status;
}

// Polls until holds() is true; false when it is not within kPatience.
template <class Holds>
bool WaitUntil(Holds holds) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!holds()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error))
    names.push_back(entry->path().filename().string());
  return names;
}

bool HoldsATemporary(const fs::path& folder) {
  for (const std::string& name : NamesIn(folder))
    if (name.starts_with(kTemporaryPrefix)) return true;
  return false;
}

// Whether the file is a whole PNG picture of the classic stereogram's size, every row decoded.
bool IsWholePicture(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  const bool whole = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return whole && image.width == 640 && image.height == 480;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// No temporary in folder; each name is one of the outputs and holds a whole picture, or the old
// file where there was one. The names holding new pictures.
std::set<std::string> ExpectOldOrWhole(const fs::path& folder, const std::set<std::string>& outputs,
                                       const std::set<std::string>& old) {
  std::set<std::string> made;
  for (const std::string& name : NamesIn(folder)) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(name.starts_with(kTemporaryPrefix)) << "a temporary was left behind";
    EXPECT_TRUE(outputs.contains(name)) << "not an output";
    if (old.contains(name) && ReadText(folder / name) == kOldOutput) continue;
    EXPECT_TRUE(IsWholePicture(folder / name)) << "neither the old file nor a whole picture";
    made.insert(name);
  }
  return made;
}

// A batch of many PCX depth pictures into out/, some of whose outputs hold an earlier run's file.
struct Batch {
  explicit Batch(int inputs) {
    const std::vector<std::uint8_t> dome = PcxOf(DomeDepth);
    fs::create_directory(folder / "out");
    for (int i = 0; i < inputs; ++i) {
      const std::string stem = "in" + std::to_string(i);
      folder.Write(stem + ".PCX", dome);
      arguments.push_back((folder / (stem + ".PCX")).string());
      outputs.insert(stem + ".png");
      if (i % 3 == 0) {
        folder.Write("out/" + stem + ".png", kOldOutput);
        old.insert(stem + ".png");
      }
    }
    arguments.push_back("-o");
    arguments.push_back((folder / "out").string() + "/");
  }
  TempFolder folder;
  std::vector<std::string> arguments;
  std::set<std::string> outputs;
  std::set<std::string> old;
};

// A file that takes what the program writes to one of its streams.
struct Capture {
  explicit Capture(const fs::path& path)
      : fd(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)) {}
  ~Capture() { close(fd); }
  int fd;
};

struct SignalCase {
  const char* name;
  int signal_number;
  std::size_t new_entries;  // sent once the folder holds this many more names than before
};

class InterruptedRunTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(InterruptedRunTest, LeavesNoTemporaryAndOnlyOldFilesOrWholePictures) {
  if (!RenderProgram()) GTEST_SKIP() << "DOTVEIL_BIN_DIR is not set";
  Batch batch(160);
  std::vector<std::string> arguments = batch.arguments;
  arguments.insert(arguments.end(), {"-j", "2"});
  const Capture out(batch.folder / "out.txt"), err(batch.folder / "err.txt");
  const pid_t child = StartRender(arguments, out.fd, err.fd);
  ASSERT_GT(child, 0);
  const fs::path folder = batch.folder / "out";
  const bool reached = WaitUntil(
      [&] { return NamesIn(folder).size() >= batch.old.size() + GetParam().new_entries; });
  kill(child, GetParam().signal_number);
  const int status = WaitForEnd(child);
  ASSERT_TRUE(reached) << "the run made no output";
  ASSERT_TRUE(WIFSIGNALED(status))
      << "the run ended by itself before the signal: status " << WEXITSTATUS(status) << ", "
      << ReadText(batch.folder / "err.txt");
  EXPECT_EQ(WTERMSIG(status), GetParam().signal_number);
  const std::set<std::string> made = ExpectOldOrWhole(folder, batch.outputs, batch.old);
  EXPECT_LT(made.size(), batch.outputs.size());
}

INSTANTIATE_TEST_SUITE_P(SignalsAndMoments, InterruptedRunTest,
                         ::testing::Values(SignalCase{"InterruptOnceOutputBegins", SIGINT, 1},
                                           SignalCase{"TerminateOnceOutputBegins", SIGTERM, 1},
                                           SignalCase{"HangUpOnceOutputBegins", SIGHUP, 1},
                                           SignalCase{"InterruptAfterAFewPictures", SIGINT, 5},
                                           SignalCase{"TerminateAfterAFewPictures", SIGTERM, 9},
                                           SignalCase{"HangUpAfterAFewPictures", SIGHUP, 13},
                                           SignalCase{"InterruptLater", SIGINT, 30},
                                           SignalCase{"TerminateLater", SIGTERM, 40},
                                           SignalCase{"HangUpLater", SIGHUP, 50}),
                         [](const ::testing::TestParamInfo<SignalCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

// --verify's results written to a pipe whose reader has gone: no further input is started, the
// pictures in hand are finished, one line says why the run stopped, and the status is 1.
TEST(InterruptedRunTest, ReaderOfTheResultsGoneStopsTheRun) {
  if (!RenderProgram()) GTEST_SKIP() << "DOTVEIL_BIN_DIR is not set";
  constexpr int kInputs = 12;
  Batch batch(kInputs);
  std::vector<std::string> arguments = batch.arguments;
  arguments.insert(arguments.end(), {"--verify", "-j", "1"});
  int results[2];
  ASSERT_EQ(pipe2(results, O_CLOEXEC), 0);
  close(results[0]);
  const Capture err(batch.folder / "err.txt");
  const pid_t child = StartRender(arguments, results[1], err.fd);
  close(results[1]);
  ASSERT_GT(child, 0);
  const int status = WaitForEnd(child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);

  const std::set<std::string> made =
      ExpectOldOrWhole(batch.folder / "out", batch.outputs, batch.old);
  std::istringstream lines(ReadText(batch.folder / "err.txt"));
  std::vector<std::string> progress;
  std::string line, last;
  while (std::getline(lines, line)) {
    if (line.starts_with("[")) {
      EXPECT_TRUE(last.empty()) << "a progress line after the last: " << line;
      progress.push_back(line);
    } else {
      EXPECT_TRUE(last.empty()) << "a second line that is no progress line: " << line;
      last = line;
    }
  }
  // Each input started was drawn and written whole, and the rest were not started.
  EXPECT_EQ(progress.size(), made.size());
  ASSERT_GE(made.size(), 1u);
  EXPECT_LT(made.size(), static_cast<std::size_t>(kInputs));
  EXPECT_EQ(last, "dotveil-render: cannot write the results to standard output: " +
                      std::string(std::strerror(EPIPE)) + "; " +
                      std::to_string(kInputs - static_cast<int>(made.size())) + " of " +
                      std::to_string(kInputs) + " inputs not drawn");
}

// The output folder moved away while a picture is being written into it: that picture ends up
// whole in the moved folder or not at all, and no temporary is left there; the inputs that come
// later, with no folder to go to, fail.
TEST(InterruptedRunTest, OutputFolderMovedAwayKeepsNoTemporary) {
  if (!RenderProgram()) GTEST_SKIP() << "DOTVEIL_BIN_DIR is not set";
  Batch batch(160);
  std::vector<std::string> arguments = batch.arguments;
  arguments.insert(arguments.end(), {"-j", "2"});
  const Capture out(batch.folder / "out.txt"), err(batch.folder / "err.txt");
  const pid_t child = StartRender(arguments, out.fd, err.fd);
  ASSERT_GT(child, 0);
  const bool caught = WaitUntil([&] { return HoldsATemporary(batch.folder / "out"); });
  std::error_code moved;
  if (caught) fs::rename(batch.folder / "out", batch.folder / "moved", moved);
  const int status = WaitForEnd(child);
  ASSERT_TRUE(caught) << "no picture was seen being written";
  ASSERT_FALSE(moved) << moved.message();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << ReadText(batch.folder / "err.txt");
  EXPECT_FALSE(fs::exists(batch.folder / "out"));
  const std::set<std::string> made =
      ExpectOldOrWhole(batch.folder / "moved", batch.outputs, batch.old);
  EXPECT_LT(made.size(), batch.outputs.size());
}

}  // namespace
}  // namespace dotveil::testing
