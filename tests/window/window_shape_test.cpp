// The picture's shape in a window of any size: after resizing and after Alt+Enter (full screen
// and back) the screen stands whole in the centre at 4:3, every window pixel showing exactly a
// screen pixel it covers, so that at whole scales each screen pixel is a block of one colour.
// Alt+Enter is the window's own key: the menu never sees it as Enter. On a bare X server the
// window makes full screen itself.
#include <gtest/gtest.h>

#include "session_plan.h"
#include "window_session.h"
#include "window_test.h"

namespace dotveil::testing {
namespace {

using WindowShapeTest = WindowTest;

// The tests' X server screen, which a full-screen window fills.
constexpr int kScreenWidthPx = 1600;
constexpr int kScreenHeightPx = 1200;

// The window, once it has this size, shows the screen as CompareWithScreen demands.
SessionPlan::WindowCheck ShownAtSize(int width_px, int height_px) {
  return [width_px, height_px](WindowSession& window, const StoredPng& expected) {
    return window.WaitForCapture([&](const RgbPicture& capture) -> ::testing::AssertionResult {
      if (capture.width_px != width_px || capture.height_px != height_px)
        return ::testing::AssertionFailure()
               << "the window is " << capture.width_px << " x " << capture.height_px << ", not "
               << width_px << " x " << height_px;
      const Comparison comparison = CompareWithScreen(capture, expected);
      if (comparison.same) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure()
             << comparison.wrong_pixels << " wrong pixels; first " << comparison.first_difference;
    });
  };
}

SessionPlan::WindowAction ResizeTo(int width_px, int height_px) {
  return [width_px, height_px](WindowSession& window, const HeadlessRun&) {
    window.Resize(width_px, height_px);
  };
}

SessionPlan::WindowAction AltEnter() {
  return [](WindowSession& window, const HeadlessRun&) { window.Press({"alt+Return"}); };
}

TEST_F(WindowShapeTest, ResizedAndFullScreenPicturesStayWholeAndSharp) {
  SessionPlan plan;
  plan.Check("title.png", ShownAtSize(1280, 960))  // the first window: twice 640 x 480
      .InWindow(ResizeTo(1500, 1100))
      .Check("title.png", ShownAtSize(1500, 1100))
      .Keys({"Enter"})
      .Check("menu.png", ShownAtSize(1500, 1100))
      .InWindow(ResizeTo(900, 700))  // room for scale 1 only
      .Check("menu.png", ShownAtSize(900, 700))
      .InWindow(ResizeTo(1400, 600))  // wide: black bars left and right
      .Check("menu.png", ShownAtSize(1400, 600))
      .InWindow(ResizeTo(500, 400))  // smaller than the screen
      .Check("menu.png", ShownAtSize(500, 400))
      .InWindow(ResizeTo(1280, 960))
      .Check("menu.png", ShownAtSize(1280, 960))
      .InWindow(AltEnter())
      .Check("menu.png", ShownAtSize(kScreenWidthPx, kScreenHeightPx))
      .InWindow(AltEnter())
      .Check("menu.png", ShownAtSize(1280, 960))
      .Keys({"Down"})
      .Check("menu_load.png", ShownAtSize(1280, 960))
      .Keys({"F10"});

  HeadlessRun reference(plan.Script(), {});
  ASSERT_EQ(reference.exit_code(), 0) << reference.out() << reference.err();

  WindowSession window({});
  ASSERT_TRUE(window.WaitForWindow());
  ASSERT_TRUE(plan.Play(window, reference));
  EXPECT_EQ(window.WaitForExit(), 0);
  EXPECT_EQ(window.err(), "");
}

// Without a window manager nobody answers a full-screen request: the window then covers the
// display itself, and comes back to its own size, after any number of switches.
TEST_F(BareServerTest, AltEnterWithoutAWindowManagerShowsTheWholePicture) {
  SessionPlan plan;
  plan.Check("title.png", ShownAtSize(1280, 960))
      .Keys({"Enter"})
      .Check("menu.png", ShownAtSize(1280, 960));
  for (int round = 0; round < 3; ++round)
    plan.InWindow(AltEnter())
        .Check("menu.png", ShownAtSize(kScreenWidthPx, kScreenHeightPx))
        .InWindow(AltEnter())
        .Check("menu.png", ShownAtSize(1280, 960));
  plan.Keys({"Down"}).Check("menu_load.png", ShownAtSize(1280, 960)).Keys({"F10"});

  HeadlessRun reference(plan.Script(), {});
  ASSERT_EQ(reference.exit_code(), 0) << reference.out() << reference.err();

  WindowSession window({});
  ASSERT_TRUE(window.WaitForWindow());
  window.Focus();
  ASSERT_TRUE(plan.Play(window, reference));
  EXPECT_EQ(window.WaitForExit(), 0);
  EXPECT_EQ(window.err(), "");
}

}  // namespace
}  // namespace dotveil::testing
