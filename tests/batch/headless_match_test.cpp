// dotveil-render against the whole program: a PCX picture imported through the menu, Change
// Pattern, Draw RDS with its render-mode key and a viewer key, pictured by the headless driver;
// dotveil-render gives the same PNG from the PCX picture and from the data set the import wrote.
#include <gtest/gtest.h>

#include "app/program.h"
#include "batch/batch_fixture.h"
#include "pictures/png_fixture.h"
#include "hosts/headless/headless_driver.h"
#include "support/temp_folder.h"

namespace dotveil::testing {
namespace {

struct SessionCase {
  const char* name;
  int pattern_steps;  // Change Pattern presses: 0 dots, 1 circles, 2 squares
  char mode_key;      // the key after Draw RDS: '1' full-screen, others the preview
  char viewer_key;    // '1', '2' or '3'
  std::vector<std::string> options;
};

class HeadlessMatchTest : public ::testing::TestWithParam<SessionCase> {};

TEST_P(HeadlessMatchTest, RenderedPictureIsTheProgramsSnap) {
  const SessionCase& c = GetParam();
  TempFolder folder;
  folder.CopyProgramDataFiles();
  folder.Write("DOME.PCX", PcxOf(DomeDepth));

  std::string script =
      "clock 21:07:42.35\n"
      "key Enter\n"               // past the title
      "key Enter\n"               // Process a PCX File
      "key Enter\n"               // DOME.PCX, the only one listed
      "type A dome\nkey Enter\n"  // the description
      "key Down\nkey Down\n";     // to Change Pattern
  for (int k = 0; k < c.pattern_steps; ++k) script += "key Enter\n";
  script += "key Down\nkey Enter\n";  // Draw RDS
  script += std::string("key ") + c.mode_key + "\n";
  script += std::string("key ") + c.viewer_key + "\n";
  script += "snap program.png\n";
  const HeadlessResult session = RunHeadlessScript(script, folder.path(), RunProgram);
  ASSERT_EQ(session.exit_code, 0) << session.err;
  ASSERT_EQ(session.out, "beep\nsnap program.png\nend: script\n");  // the drawing's bell
  ASSERT_TRUE(folder.Exists("DOME.RDS"));

  for (const char* input : {"DOME.PCX", "DOME.RDS"}) {
    std::vector<std::string> arguments = {
        (folder / input).string(), "-o", (folder / "batch.png").string(), "--clock", "21:07:42.35"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const CliResult result = RunCli(arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(folder.Read("batch.png"), folder.Read("program.png")) << input;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, HeadlessMatchTest,
    ::testing::Values(
        SessionCase{"dots_full", 0, '1', '1', {}},
        SessionCase{"circles_preview_random",
                    1,
                    '5',
                    '2',
                    {"--pattern", "circles", "--mode", "preview", "--palette", "2"}},
        SessionCase{"squares_full_grey", 2, '1', '3', {"--pattern", "squares", "--palette", "3"}}),
    [](const ::testing::TestParamInfo<SessionCase>& param_info) {
      return std::string(param_info.param.name);
    });

}  // namespace
}  // namespace dotveil::testing
