// One session of Dotveil's web page in headless Chromium, played from a script by
// page_session.py, and the dotveil-headless run of the same keys that says what each screen
// must look like.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "support/temp_folder.h"
#include "window/window_picture.h"

namespace dotveil::testing {

// The fixture of the browser tests: they skip themselves when the binary runs without a page
// and a browser (outside run_web_tests.sh).
class WebPageTest : public ::testing::Test {
 protected:
  void SetUp() override;
};

// The script's lines for dotveil-headless: those only the page knows (reload, press, settle,
// fetch, measure) left out, a fixed clock first.
std::string HeadlessScriptOf(std::string_view page_script);

class PageRun {
 public:
  // Plays the script to a fresh page (a new browser profile: empty storage) to its end.
  explicit PageRun(std::string_view script);
  int exit_code() const { return exit_code_; }
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }
  const TempFolder& folder() const { return folder_; }
  // A snap of the page's screen area; fails the test when it is missing.
  RgbPicture Snap(const std::string& name) const;
  // The value of a "measure NAME VALUE ms" line, or nullopt.
  std::optional<double> Measure(const std::string& name) const;
  // The bells the page rang; -1 when the driver did not say.
  int bells() const;

 private:
  TempFolder folder_;
  std::string out_;
  std::string err_;
  int exit_code_ = -1;
};

// A PNG picture as RGB; nullopt when it cannot be read.
std::optional<RgbPicture> ReadRgbPng(const std::filesystem::path& path);

}  // namespace dotveil::testing
