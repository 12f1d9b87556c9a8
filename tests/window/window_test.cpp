// The X server's desktop for the whole binary: the test window manager runs from the first test
// to the last, as a desktop's would.
#include "window_test.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string_view>

#include "window_manager.h"

namespace dotveil::testing {

namespace {

// run_window_tests.sh names the display it started; the tests never touch any other.
bool OnTheTestsDisplay() {
  const char* ours = std::getenv("DOTVEIL_WINDOW_TESTS_DISPLAY");
  const char* display = std::getenv("DISPLAY");
  return ours && display && std::string_view(ours) == display;
}

bool OnABareServer() { return std::getenv("DOTVEIL_WINDOW_TESTS_BARE") != nullptr; }

class Desktop : public ::testing::Environment {
 public:
  void SetUp() override {
    if (OnTheTestsDisplay() && !OnABareServer()) manager_ = std::make_unique<WindowManager>();
  }
  void TearDown() override { manager_.reset(); }

 private:
  std::unique_ptr<WindowManager> manager_;
};

[[maybe_unused]] ::testing::Environment* const kDesktop =
    ::testing::AddGlobalTestEnvironment(new Desktop);

}  // namespace

void WindowTest::SetUp() {
  if (!OnTheTestsDisplay()) GTEST_SKIP() << "needs the X server that run_window_tests.sh starts";
  if (OnABareServer()) GTEST_SKIP() << "needs the tests' window manager";
}

void BareServerTest::SetUp() {
  if (!OnTheTestsDisplay() || !OnABareServer())
    GTEST_SKIP() << "needs the bare X server run of run_window_tests.sh";
}

void ReportMeasurement(const std::string& name, double value, const std::string& unit) {
  std::ostringstream text;
  text.precision(3);
  text << value << ' ' << unit;
  std::cout << "[ measured ] " << name << ": " << text.str() << std::endl;
  ::testing::Test::RecordProperty(name, text.str());
}

}  // namespace dotveil::testing
