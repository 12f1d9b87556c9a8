/*
 * Plays a script to the page's driver as a child process and keeps its exit code, output and error
 * text, from which the queries later pick single lines. Snaps are read from the run's folder as
 * RGB. The same script, stripped of the page's own commands, becomes the input of the headless
 * reference run.
 */
#include "page_run.h"

#include <png.h>

#include <array>
#include <cstdlib>
#include <sstream>

#include "window/child_process.h"
#include "window/window_session.h"

namespace dotveil::testing {

namespace fs = std::filesystem;

namespace {

// A whole session (browser start included) on a loaded two-core machine.
constexpr std::chrono::milliseconds kSessionTimeout = 180s;
constexpr std::string_view kHeadlessClock = "clock 12:00:00.00";
// A new command that only the page's driver knows must join this list, or it reaches the headless
// run as well.
constexpr std::array<std::string_view, 9> kPageOnlyCommands = {
    "reload", "press", "settle", "fetch", "measure", "add", "status", "save", "text"};

// A variable set to an empty string counts as unset.
const char* Setting(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

}  // namespace

void WebPageTest::SetUp() {
  if (!Setting("DOTVEIL_WEB_SITE") || !Setting("DOTVEIL_WEB_DRIVER"))
    GTEST_SKIP() << "no web page and browser (run through run_web_tests.sh)";
}

std::string HeadlessScriptOf(std::string_view page_script) {
  std::istringstream lines{std::string(page_script)};
  std::string script = std::string(kHeadlessClock) + "\n";
  for (std::string line; std::getline(lines, line);) {
    // Without a space find gives npos and the whole line is the command: "reload" stays "reload",
    // "press Enter" gives "press".
    const std::string command = line.substr(0, line.find(' '));
    bool page_only = false;
    for (std::string_view only : kPageOnlyCommands) page_only = page_only || command == only;
    if (!page_only) script += line + "\n";
  }
  return script;
}

PageRun::PageRun(std::string_view script) {
  TempFolder streams;
  streams.Write("script.txt", script);
  // Both settings must be present here; SetUp skips the test otherwise, before its body can build
  // a PageRun.
  ChildProcess run({Setting("DOTVEIL_WEB_DRIVER"), "--site", Setting("DOTVEIL_WEB_SITE"), "--out",
                    folder_.path().string(), (streams / "script.txt").string()},
                   folder_.path(), {}, streams / "out", streams / "err");
  // No exit code within the timeout becomes -1, so it cannot pass for success.
  exit_code_ = run.WaitForExit(kSessionTimeout).value_or(-1);
  out_ = ReadFile(streams / "out");
  err_ = ReadFile(streams / "err");
}

RgbPicture PageRun::Snap(const std::string& name) const {
  std::optional<RgbPicture> snap = ReadRgbPng(folder_ / name);
  if (!snap) {
    // A non-fatal failure, since this method must return a value; callers get an empty picture.
    ADD_FAILURE() << "the page session wrote no snap " << name << "\nits output:\n"
                  << out_ << err_;
    return {};
  }
  return *snap;
}

std::optional<double> PageRun::Measure(const std::string& name) const {
  std::istringstream lines(out_);
  // The closing space keeps a name from matching a longer one that begins with it; strtod then
  // stops before " ms".
  const std::string prefix = "measure " + name + " ";
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with(prefix)) return std::strtod(line.c_str() + prefix.size(), nullptr);
  return std::nullopt;
}

int PageRun::bells() const {
  std::istringstream lines(out_);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("bells ")) return std::atoi(line.c_str() + 6);
  return -1;
}

std::optional<RgbPicture> ReadRgbPng(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it: 7 x 5 pixels need 105 bytes.
  image.format = PNG_FORMAT_RGB;
  RgbPicture picture;
  picture.width_px = static_cast<int>(image.width);
  picture.height_px = static_cast<int>(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return picture;
}

}  // namespace dotveil::testing
