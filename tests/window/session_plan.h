// The keys of one session written once and played twice: as a headless script, whose snaps are
// the screens to expect, and as key presses to the window, each expected screen checked there
// before the next keys go. So a screen is compared exactly when the window must show it, and a
// key that the window dropped shows as a screen that never comes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "window_session.h"

namespace dotveil::testing {

class SessionPlan {
 public:
  using WindowCheck =
      std::function<::testing::AssertionResult(WindowSession&, const StoredPng& expected)>;
  using WindowAction = std::function<void(WindowSession&, const HeadlessRun& reference)>;

  // Keys by their headless names, sent to the window in one go.
  SessionPlan& Keys(const std::vector<std::string>& names);
  SessionPlan& Type(const std::string& text);
  // The headless run snaps the screen as SNAP; the window must come to show the same.
  SessionPlan& Expect(const std::string& snap, const ScreenArea& area = {});
  // The headless run snaps the screen as SNAP; check judges the window against it.
  SessionPlan& Check(const std::string& snap, WindowCheck check);
  // Something only the window session does (a key the headless driver has not, a measurement).
  SessionPlan& InWindow(WindowAction action);
  // A line only the headless script has (idle N while the window simply runs on).
  SessionPlan& InScript(const std::string& line);

  // The headless script: a fixed clock, then the lines of the plan.
  std::string Script() const;
  // Plays the plan to the window, checking each expected screen against reference's snaps;
  // stops at the first failed check. Returns whether every check passed.
  bool Play(WindowSession& window, const HeadlessRun& reference) const;

 private:
  struct Step {
    std::string script_line;  // may be empty
    std::string snap;         // the snap that check compares with, if any
    WindowCheck check;
    WindowAction action;
  };
  std::vector<Step> steps_;
};

}  // namespace dotveil::testing
