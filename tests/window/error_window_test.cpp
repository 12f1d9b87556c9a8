// An error that ends the program, in a window: with no banner file the error rows stay on the
// screen, as the headless driver shows them at its end, and on standard error, until a key is
// pressed or the window is closed; the exit status is 1 either way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "app/program.h"
#include "device/device.h"
#include "pictures/frame_png.h"
#include "hosts/headless/headless_driver.h"
#include "window_manager.h"
#include "window_session.h"
#include "window_test.h"

namespace dotveil::testing {
namespace {

// How long the error screen is watched before it is acknowledged.
constexpr std::chrono::milliseconds kReadingTime = 1500ms;

struct Acknowledgement {
  const char* name;
  void (*acknowledge)(WindowSession& window);
};

class ErrorWindowTest : public WindowTest, public ::testing::WithParamInterface<Acknowledgement> {};

TEST_P(ErrorWindowTest, MissingBannerRowsStayReadableUntilAcknowledged) {
  // The headless run of an empty folder, with the screen as the program left it.
  TempFolder headless_folder;
  const HeadlessResult reference =
      RunHeadlessScript("", headless_folder.path(), RunProgram, [&](Device& device) {
        WriteFramePng(device.screen().CurrentFrame(), headless_folder / "end.png");
      });
  ASSERT_EQ(reference.exit_code, 1);
  ASSERT_EQ(reference.out, "end: error 53\n");
  ASSERT_NE(reference.err.find("File Not Found!!!!!"), std::string::npos) << reference.err;
  const std::optional<StoredPng> end_screen = ReadPng(headless_folder / "end.png");
  ASSERT_TRUE(end_screen);

  FolderContents empty;
  empty.program_data = false;
  // Without a home folder to lay out ~/Dotveil in, dotveil stays in the folder it was started in.
  WindowSession window(empty, {{"HOME", ""}});
  // The same rows and report, under the window program's name and about its own folder.
  std::string expected_err = reference.err;
  for (const auto& [from, to] :
       {std::pair{std::string("dotveil-headless:"), std::string("dotveil:")},
        std::pair{std::filesystem::absolute(headless_folder.path()).string(),
                  std::filesystem::absolute(window.folder().path()).string()}})
    for (std::size_t at = expected_err.find(from); at != std::string::npos;
         at = expected_err.find(from, at + to.size()))
      expected_err.replace(at, from.size(), to);
  ASSERT_NE(expected_err.find("dotveil: error 53 (File Not Found) reading dotveil.dat\n"),
            std::string::npos)
      << expected_err;
  ASSERT_TRUE(window.WaitForWindow());
  ASSERT_TRUE(window.WaitForScreen(*end_screen));
  EXPECT_EQ(window.err(), expected_err);
  // It waits: still there, still showing the rows.
  std::this_thread::sleep_for(kReadingTime);
  ASSERT_TRUE(window.process().running());
  EXPECT_TRUE(window.WaitForScreen(*end_screen));

  GetParam().acknowledge(window);
  EXPECT_EQ(window.WaitForExit(), 1);
  EXPECT_EQ(window.err(), expected_err);
  EXPECT_EQ(window.out(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Acknowledgements, ErrorWindowTest,
    ::testing::Values(Acknowledgement{"AKey",
                                      [](WindowSession& window) { window.Press({"Return"}); }},
                      Acknowledgement{"ClosingTheWindow",
                                      [](WindowSession& window) {
                                        WindowManager::RequestClose(window.window());
                                      }}),
    [](const ::testing::TestParamInfo<Acknowledgement>& param_info) {
      return std::string(param_info.param.name);
    });

}  // namespace
}  // namespace dotveil::testing
