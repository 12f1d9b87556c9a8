/*
 * Collects the steps of a session in one list and reads that list in two ways. Script joins the
 * steps' script lines for the headless run, and Play carries out their actions and checks on the
 * window, in the same order. A part that a step leaves empty is skipped by the reader it was meant
 * for. The headless run has to come first, since Play takes its expected screens from that run by
 * snap name.
 */
#include "session_plan.h"

namespace dotveil::testing {

SessionPlan& SessionPlan::Keys(const std::vector<std::string>& names) {
  std::string lines;
  std::vector<std::string> window_names;
  for (const std::string& name : names) {
    // The script gets one line for each key, while the window gets all the names in one Press:
    // Down and Enter become "key Down", a line break and "key Enter".
    lines += (lines.empty() ? "" : "\n") + ("key " + name);
    window_names.push_back(XdotoolKeyName(name));
  }
  // The names are captured by value because the action runs later, in Play, when the local vector
  // is gone.
  steps_.push_back({lines, "", nullptr, [window_names](WindowSession& window, const HeadlessRun&) {
                      window.Press(window_names);
                    }});
  return *this;
}

SessionPlan& SessionPlan::Type(const std::string& text) {
  steps_.push_back({"type " + text, "", nullptr,
                    [text](WindowSession& window, const HeadlessRun&) { window.Type(text); }});
  return *this;
}

SessionPlan& SessionPlan::Expect(const std::string& snap, const ScreenArea& area) {
  return Check(snap, [area](WindowSession& window, const StoredPng& expected) {
    return window.WaitForScreen(expected, area);
  });
}

SessionPlan& SessionPlan::Check(const std::string& snap, WindowCheck check) {
  steps_.push_back({"snap " + snap, snap, std::move(check), nullptr});
  return *this;
}

SessionPlan& SessionPlan::InWindow(WindowAction action) {
  steps_.push_back({"", "", nullptr, std::move(action)});
  return *this;
}

SessionPlan& SessionPlan::InScript(const std::string& line) {
  steps_.push_back({line, "", nullptr, nullptr});
  return *this;
}

std::string SessionPlan::Script() const {
  std::string script = "clock 10:00:00.00\n";
  // Steps made by InWindow have an empty line and so leave no blank line in the script.
  for (const Step& step : steps_)
    if (!step.script_line.empty()) script += step.script_line + "\n";
  return script;
}

bool SessionPlan::Play(WindowSession& window, const HeadlessRun& reference) const {
  for (const Step& step : steps_) {
    if (step.action) step.action(window, reference);
    // Actions return nothing, so a failed assertion inside one shows only in the test's own state.
    // That state covers the whole test: a failure recorded before Play also stops it at the first
    // step.
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << "stopped after a failed step; dotveil "
                    << (window.process().running()
                            ? std::string("still runs")
                            : "has ended (signal " +
                                  std::to_string(window.process().exit_signal()) + ")")
                    << ", its standard output:\n"
                    << window.out() << "its standard error:\n"
                    << window.err();
      return false;
    }
    if (step.check) {
      const ::testing::AssertionResult result = step.check(window, reference.Snap(step.snap));
      if (!result) {
        ADD_FAILURE() << "screen " << step.snap << ": " << result.message();
        return false;
      }
    }
  }
  return true;
}

}  // namespace dotveil::testing
