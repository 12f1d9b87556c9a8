// Closing the window (WM_DELETE_WINDOW, as a title bar's close button sends it) ends the program
// as F10 does, from the title screen and from the menu.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace dotveil::testing
