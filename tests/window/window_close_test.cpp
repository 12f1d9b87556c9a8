// Closing the window (WM_DELETE_WINDOW, as a title bar's close button sends it) ends the program
// as F10 does, from the title screen and from the menu; a signal ends it the same way, and says so.
#include <gtest/gtest.h>
#include <signal.h>

#include <csignal>
#include <cstring>
#include <string>

#include "session_plan.h"
#include "window_manager.h"
#include "window_session.h"
#include "window_test.h"

namespace dotveil::testing {
namespace {

struct CloseCase {
  const char* name;
  std::vector<std::string> keys_before;  // headless key names
  const char* screen;                    // the screen on show when the window closes
};

class WindowCloseTest : public WindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(WindowCloseTest, EndsTheProgramAsF10Does) {
  SessionPlan plan;
  plan.Expect("title.png");
  if (!GetParam().keys_before.empty()) plan.Keys(GetParam().keys_before).Expect(GetParam().screen);
  // The headless run quits with F10 where the window is closed.
  plan.InScript("key F10").InWindow([](WindowSession& window, const HeadlessRun&) {
    WindowManager::RequestClose(window.window());
  });

  HeadlessRun reference(plan.Script(), {});
  ASSERT_EQ(reference.exit_code(), 0);
  ASSERT_TRUE(reference.out().ends_with("end: quit\n")) << reference.out();

  WindowSession window({});
  ASSERT_TRUE(window.WaitForWindow());
  ASSERT_TRUE(plan.Play(window, reference));
  EXPECT_EQ(window.WaitForExit(), 0);
  EXPECT_EQ(window.err(), "");
  EXPECT_EQ(window.out(), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowCloseTest,
                         ::testing::Values(CloseCase{"AtTheTitle", {}, "title.png"},
                                           CloseCase{"InTheMenu", {"Enter"}, "menu.png"}),
                         [](const ::testing::TestParamInfo<CloseCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

// A request to end from outside (a signal, as kill or a terminal's Ctrl+C sends it) ends the
// program through its quit path too, but never without a word: it says which signal, and the
// exit status says so as a shell would (128 + the signal's number).
class EndingSignalTest : public WindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignalTest, EndsThroughTheQuitPathAndSaysWhy) {
  const int signal_number = GetParam();
  SessionPlan plan;
  plan.Expect("title.png").Keys({"Enter"}).Expect("menu.png");
  plan.InScript("key F10").InWindow([signal_number](WindowSession& window, const HeadlessRun&) {
    ::kill(window.process().pid(), signal_number);
  });

  HeadlessRun reference(plan.Script(), {});
  ASSERT_EQ(reference.exit_code(), 0);

  WindowSession window({});
  ASSERT_TRUE(window.WaitForWindow());
  ASSERT_TRUE(plan.Play(window, reference));
  EXPECT_EQ(window.WaitForExit(), 128 + signal_number);
  EXPECT_EQ(window.err(), "dotveil: ended by signal " + std::to_string(signal_number) + " (" +
                              ::strsignal(signal_number) + ")\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& param_info) {
                           return std::string(sigabbrev_np(param_info.param));
                         });

}  // namespace
}  // namespace dotveil::testing
