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

// Prints a measurement for the log and records it in the test's results.
void ReportMeasurement(const std::string& name, double value, const std::string& unit);

}  // namespace dotveil::testing
