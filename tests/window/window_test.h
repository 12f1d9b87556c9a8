// The fixture of the tests that need the tests' own X server: they skip themselves when the
// binary runs without it (outside run_window_tests.sh), and report their measurements.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace dotveil::testing {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
};

// The tests of a bare X server, without a window manager: run_window_tests.sh runs them on their
// own with DOTVEIL_WINDOW_TESTS_BARE set, and the desktop then starts no window manager. They
// skip themselves in the run with one, and the others in the run without.
class BareServerTest : public ::testing::Test {
 protected:
  void SetUp() override;
};

// Prints a measurement for the log and records it in the test's results.
void ReportMeasurement(const std::string& name, double value, const std::string& unit);

}  // namespace dotveil::testing
