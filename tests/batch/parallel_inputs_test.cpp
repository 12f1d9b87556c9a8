// dotveil-render drawing several inputs at once: the pictures, the progress lines, the
// messages, the check results and the exit status are those of drawing them one by one, for
// either drawing method; and an output that is an input under another name, or through a hard
// link, is refused.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "batch/batch_fixture.h"
#include "pictures/png_fixture.h"
#include "inputs/depth_input.h"
#include "support/temp_folder.h"

namespace dotveil::testing {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> FolderContents(const TempFolder& folder, const std::string& sub) {
  std::map<std::string, std::string> contents;
  for (const std::string& name : FolderListing(folder / sub)) {
    const std::vector<std::uint8_t> bytes = folder.Read(sub + "/" + name);
    contents[name].assign(bytes.begin(), bytes.end());
  }
  return contents;
}

// Many jobs under a small limit of open files that cannot be raised: the threads are kept within
// it, so every input is drawn (with as many threads as jobs, inputs failed with "Too many open
// files").
TEST(ParallelInputsTest, ManyJobsKeepWithinTheLimitOfOpenFiles) {
  TempFolder folder;
  // Maps of the screen's size, so that the threads overlap in their reading and writing.
  WritePng(folder / "map.png", {640, 480, PNG_COLOR_TYPE_GRAY, 8, false, 0,
                                [](int x, int y, int) { return (x * y) % 256; }});
  constexpr int kInputs = 96;
  std::vector<std::string> arguments;
  for (int i = 0; i < kInputs; ++i) {
    const std::string name = "map" + std::to_string(i) + ".png";
    fs::copy_file(folder / "map.png", folder / name);
    arguments.push_back((folder / name).string());
  }
  for (const char* argument : {"-j", "64", "--clock", "10:00:00.00", "-o"})
    arguments.emplace_back(argument);
  arguments.push_back((folder / "out").string() + "/");

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit small{28, 28};
    if (setrlimit(RLIMIT_NOFILE, &small) != 0) _exit(100);
    const CliResult result = RunCli(arguments);
    if (result.err.find("Too many open files") != std::string::npos) _exit(101);
    _exit(result.status);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "101: an input failed for want of open files";
  EXPECT_EQ(FolderListing(folder / "out").size(), static_cast<std::size_t>(kInputs));
}

struct MethodCase {
  const char* name;
  std::vector<std::string> options;
};

class ParallelInputsTest : public ::testing::TestWithParam<MethodCase> {};

TEST_P(ParallelInputsTest, AnyNumberOfJobsGivesTheFilesAndMessagesOfOneByOne) {
  TempFolder folder;
  std::vector<std::string> inputs;
  for (int i = 0; i < 9; ++i) {
    const std::string name = "MAP" + std::to_string(i) + ".png";
    // A different picture each: the dome moved sideways.
    WritePng(folder / name, {320, 200, PNG_COLOR_TYPE_GRAY, 8, false, 0,
                             [i](int x, int y, int) { return DomeDepth((x + 9 * i) % 320, y) * 17; }});
    inputs.push_back((folder / name).string());
  }
  folder.Write("DOME.PCX", PcxOf(DomeDepth));
  inputs.insert(inputs.begin() + 3, (folder / "DOME.PCX").string());
  inputs.insert(inputs.begin() + 5, (folder / "MISSING.png").string());  // fails, the rest go on
  folder.Write("BROKEN.png", "not a picture");
  inputs.push_back((folder / "BROKEN.png").string());

  std::map<std::string, CliResult> results;
  std::map<std::string, std::map<std::string, std::string>> pictures;
  for (const char* jobs : {"1", "2", "5", "64", ""}) {
    SCOPED_TRACE(jobs);
    const std::string out = "out" + std::string(jobs);
    std::vector<std::string> arguments = inputs;
    for (const std::string& option : GetParam().options) arguments.push_back(option);
    arguments.push_back("-o");
    arguments.push_back((folder / out).string() + "/");
    if (*jobs) {
      arguments.push_back("-j");
      arguments.push_back(jobs);
    }
    CliResult result = RunCli(arguments);
    // The messages name the folder each run wrote to: the same text for every run.
    for (std::string* text : {&result.out, &result.err})
      for (std::size_t at = text->find(out + "/"); at != std::string::npos;
           at = text->find(out + "/", at + 1))
        text->replace(at, out.size(), "out");
    results[jobs] = result;
    pictures[jobs] = FolderContents(folder, out);
  }
  const CliResult& one_by_one = results["1"];
  EXPECT_EQ(one_by_one.status, 1);
  EXPECT_NE(one_by_one.err.find("[12/12] "), std::string::npos) << one_by_one.err;
  EXPECT_NE(one_by_one.err.find("MISSING.png: "), std::string::npos) << one_by_one.err;
  EXPECT_EQ(pictures["1"].size(), 10u);
  for (const char* jobs : {"2", "5", "64", ""}) {
    SCOPED_TRACE(jobs);
    EXPECT_EQ(results[jobs].status, one_by_one.status);
    EXPECT_EQ(results[jobs].out, one_by_one.out);
    EXPECT_EQ(results[jobs].err, one_by_one.err);
    EXPECT_TRUE(pictures[jobs] == pictures["1"]) << "the pictures differ";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ParallelInputsTest,
    ::testing::Values(MethodCase{"classic", {"--clock", "09:30:00.00", "--verify"}},
                      MethodCase{"classic_preview", {"--clock", "23:59:59.99", "--mode", "preview"}},
                      MethodCase{"sirds", {"--method", "sirds", "--seed", "7"}}),
    [](const ::testing::TestParamInfo<MethodCase>& method) { return std::string(method.param.name); });

TEST(OutputClashTest, AnOutputThatIsAHardLinkOfAnInputIsRefused) {
  TempFolder folder;
  WritePng(folder / "MAP.png", {320, 200, PNG_COLOR_TYPE_GRAY, 8, false, 0,
                                [](int x, int y, int) { return DomeDepth(x, y) * 17; }});
  ASSERT_EQ(::link((folder / "MAP.png").c_str(), (folder / "LINK.png").c_str()), 0);
  const std::vector<std::uint8_t> before = folder.Read("MAP.png");
  const CliResult result =
      RunCli({(folder / "MAP.png").string(), "-o", (folder / "LINK.png").string()});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "dotveil-render: the output " + (folder / "LINK.png").string() +
                            " would replace the input " + (folder / "MAP.png").string() +
                            " (see --help)\n");
  EXPECT_EQ(folder.Read("MAP.png"), before);
}

// With the clock standing, every input's pattern is the same: drawn in one batch, each picture
// is still the one its own drawing on a fresh screen gives, random palette included.
TEST(SharedPatternTest, InputsOfOneClockEachGetThePictureOfTheirOwnDrawing) {
  struct Case {
    const char* pattern;
    PatternKind pattern_kind;
    const char* palette;
    PaletteScheme scheme;
  };
  TempFolder folder;
  std::vector<std::string> inputs;
  for (int i = 0; i < 4; ++i) {
    const std::string name = "SHAPE" + std::to_string(i) + ".PCX";
    folder.Write(name, PcxOf([i](int x, int y) { return DomeDepth((x + 40 * i) % 320, y); }));
    inputs.push_back((folder / name).string());
  }
  for (const Case& c : {Case{"dots", PatternKind::Dots, "2", PaletteScheme::Random},
                        Case{"squares", PatternKind::Squares, "3", PaletteScheme::Grey}}) {
    for (const char* jobs : {"1", "3"}) {
      SCOPED_TRACE(std::string(c.pattern) + " -j " + jobs);
      const fs::path out = folder / (std::string(c.pattern) + jobs);
      std::vector<std::string> arguments = inputs;
      for (const std::string option : {"--pattern", c.pattern, "--palette", c.palette, "--clock",
                                       "09:30:00.00", "-j", jobs, "-o"})
        arguments.push_back(option);
      arguments.push_back(out.string() + "/");
      const CliResult result = RunCli(arguments);
      ASSERT_EQ(result.status, 0) << result.err;
      RenderSettings settings;
      settings.pattern_kind = c.pattern_kind;
      settings.scheme = c.scheme;
      settings.clock_hundredths = 3420000;  // 09:30:00.00
      for (const std::string& input : inputs)
        ExpectPictureIsScreen(out / (fs::path(input).stem().string() + ".png"),
                              RenderStereogramPicture(LoadDepthInput(input), settings));
    }
  }
}

TEST(OutputClashTest, ManyInputsAreCheckedAndTheFirstClashNamed) {
  TempFolder folder;
  std::vector<std::string> arguments;
  for (int i = 0; i < 2000; ++i) arguments.push_back((folder / ("a" + std::to_string(i) + ".png")).string());
  fs::create_directory(folder / "sub");
  arguments.push_back((folder / "sub" / "a1234.RDS").string());
  arguments.push_back((folder / "sub" / "a7.PCX").string());
  arguments.push_back("-o");
  arguments.push_back((folder / "out").string() + "/");
  const CliResult result = RunCli(arguments);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "dotveil-render: " + (folder / "a1234.png").string() + " and " +
                            (folder / "sub" / "a1234.RDS").string() +
                            " would both be written to " + (folder / "out" / "a1234.png").string() +
                            " (see --help)\n");
  EXPECT_FALSE(fs::exists(folder / "out"));
}

}  // namespace
}  // namespace dotveil::testing
