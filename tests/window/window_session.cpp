/*
 * Runs the program for a test, either headless from a script or in a real window, each time in a
 * temporary folder that FillFolder prepares. A HeadlessRun is finished when its constructor
 * returns, and its snaps are the screens to expect. A WindowSession starts the program and then
 * drives it from outside with xdotool and reads it with import. WaitForWindow has to succeed
 * first, as it finds the window id that the other tools are given. The window changes in its own
 * time, so the screen checks poll captures until one fits or the time is up.
 */
#include "window_session.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace dotveil::testing {

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::milliseconds kPollInterval = 20ms;
// How long a program whose window has gone may take to end.
constexpr std::chrono::milliseconds kWindowGoneTimeout = 10s;
// Between the key events that xdotool sends; the keyboard's own pace, roughly.
constexpr std::string_view kKeyDelayMs = "20";
constexpr std::array<std::string_view, 4> kSamples = {"SPHERE.PCX", "PYRAMID.PCX", "RING.PCX",
                                                      "LETTERS.PCX"};

// Without the variable the path is empty, and joining a program name to it leaves the bare name.
fs::path BinDir() {
  const char* dir = std::getenv("DOTVEIL_BIN_DIR");
  return dir ? fs::path(dir) : fs::path();
}

std::string WindowText(unsigned long window) { return std::to_string(window); }

// Where captures of failed checks are kept: DOTVEIL_WINDOW_FAILURES, when set.
void KeepFailedCapture(const std::string& capture_bytes) {
  const char* dir = std::getenv("DOTVEIL_WINDOW_FAILURES");
  if (!dir || capture_bytes.empty()) return;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Counts through the whole process, so several failed captures of one test get different names.
  static int count = 0;
  std::string name = std::string(test->test_suite_name()) + "." + test->name() + "." +
                     std::to_string(++count) + ".ppm";
  std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests' names
  const fs::path file = fs::path(dir) / name;
  std::ofstream(file, std::ios::binary) << capture_bytes;
}

// In a sanitised build the window process runs without the leak check: SDL loads the D-Bus
// library, which keeps a few blocks to the end, and unloads it before the check could name
// where they came from. The program's own code is leak-checked by the headless tests; address
// and undefined-behaviour checks stay on here.
std::string WindowAsanOptions() {
  const char* given = std::getenv("ASAN_OPTIONS");
  const std::string options = given ? given : "";
  // Added at the end because a later option overrides an earlier one of the same name.
  // "halt_on_error=1" becomes "halt_on_error=1:detect_leaks=0".
  return options + (options.empty() ? "" : ":") + "detect_leaks=0";
}

}  // namespace

// The order matters when names clash: samples and listed files replace what is already there, and
// the listed files come last. Each file lands directly in the folder under its bare name.
void FillFolder(const TempFolder& folder, const FolderContents& contents) {
  if (contents.program_data) folder.CopyProgramDataFiles();
  if (contents.samples)
    for (std::string_view sample : kSamples)
      fs::copy_file(ProgramDataDir() / "samples" / sample, folder / sample,
                    fs::copy_options::overwrite_existing);
  for (const fs::path& file : contents.files)
    fs::copy_file(file, folder / file.filename().string(), fs::copy_options::overwrite_existing);
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Drops the reader's error text; a caller that wants to report it uses ReadStoredPng, as Snap
// does.
std::optional<StoredPng> ReadPng(const fs::path& path) {
  std::string error;
  return ReadStoredPng(path, error);
}

HeadlessRun::HeadlessRun(std::string_view script, const FolderContents& contents) {
  FillFolder(folder_, contents);
  // Script and output go to a second folder, so the program does not find them among its own
  // files. It is removed when the constructor ends, which is why both streams are read into
  // members.
  TempFolder streams;
  streams.Write("script.txt", script);
  ChildProcess run({(BinDir() / "dotveil-headless").string(), (streams / "script.txt").string()},
                   folder_.path(), {}, streams / "out", streams / "err");
  // -1 stands for a run that gave no exit status within the time allowed.
  exit_code_ = run.WaitForExit(kWindowTimeout).value_or(-1);
  out_ = ReadFile(streams / "out");
  err_ = ReadFile(streams / "err");
}

// Read from the run's own folder on each call. A missing snap fails the test but does not stop it:
// the empty picture returned is turned down by WaitForScreen.
StoredPng HeadlessRun::Snap(const std::string& name) const {
  std::string error;
  std::optional<StoredPng> snap = ReadStoredPng(folder_ / name, error);
  if (!snap) {
    ADD_FAILURE() << "the headless run wrote no snap " << name << ": " << error << "\nits output:\n"
                  << out_ << err_;
    return {};
  }
  return *snap;
}

WindowSession::WindowSession(const FolderContents& contents, const Environment& extra) {
  FillFolder(folder_, contents);
  // The disk audio driver writes the sound to a file in place of a device, and the tests look for
  // the bell's tones there.
  Environment environment = {{"SDL_VIDEODRIVER", "x11"},
                             {"SDL_AUDIODRIVER", "disk"},
                             {"SDL_DISKAUDIOFILE", bell_file().string()},
                             {"ASAN_OPTIONS", WindowAsanOptions()}};
  // An extra variable replaces the default of the same name.
  std::erase_if(environment, [&extra](const auto& variable) {
    return std::any_of(extra.begin(), extra.end(),
                       [&variable](const auto& given) { return given.first == variable.first; });
  });
  environment.insert(environment.end(), extra.begin(), extra.end());
  // Taken before the process starts, so that times measured from it include the start-up.
  started_ = std::chrono::steady_clock::now();
  process_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{(BinDir() / "dotveil").string()}, folder_.path(), environment,
      streams_ / "out", streams_ / "err");
}

// Ends the process while the folders it works in still exist, since members are destroyed after
// this body.
WindowSession::~WindowSession() { process_->Kill(); }

std::string WindowSession::out() const { return ReadFile(streams_ / "out"); }
std::string WindowSession::err() const { return ReadFile(streams_ / "err"); }

// Standard error without the lines that begin with "CRITICAL: ". Each kept line ends in a newline,
// even if the last one had none.
std::string WindowSession::program_err() const {
  std::istringstream lines(err());
  std::string kept;
  for (std::string line; std::getline(lines, line);)
    if (!line.starts_with("CRITICAL: ")) kept += line + "\n";
  return kept;
}

::testing::AssertionResult WindowSession::WaitForWindow() {
  const auto deadline = std::chrono::steady_clock::now() + kWindowTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    // Looked at on each round, so a program that ends early is reported at once with its standard
    // error and not as a missing window.
    if (!process_->running())
      return ::testing::AssertionFailure() << "dotveil ended before its window showed:\n" << err();
    const ToolResult found =
        RunTool({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(process_->pid())});
    if (found.exit_code == 0 && !found.out.empty()) {
      // The tool prints one id a line; stoul stops at the end of the first, so that window is used
      // if there are several.
      window_ = std::stoul(found.out);
      return ::testing::AssertionSuccess();
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return ::testing::AssertionFailure() << "no window of dotveil appeared";
}

// Sends all keys with one xdotool call, in order. The names are passed on unchanged, so headless
// names have to go through XdotoolKeyName first.
void WindowSession::Press(const std::vector<std::string>& keys) {
  std::vector<std::string> command = {"xdotool",           "key",     "--window",
                                      WindowText(window_), "--delay", std::string(kKeyDelayMs)};
  command.insert(command.end(), keys.begin(), keys.end());
  const ToolResult result = RunTool(command);
  // A key that ends the program (F10) leaves xdotool no window for the key's release, and it
  // stops with the key still held down on the server, where it would repeat into the next
  // window: released here. The program is then on its way out.
  if (result.exit_code != 0) {
    std::vector<std::string> release = {"xdotool", "keyup"};
    release.insert(release.end(), keys.begin(), keys.end());
    RunTool(release);
    // An xdotool failure is accepted if the program ends within kWindowGoneTimeout; it counts as
    // an error when the program is still running after that.
    EXPECT_FALSE(process_->WaitForExit(kWindowGoneTimeout) == std::nullopt && process_->running())
        << "xdotool key failed: " << result.err;
  }
}

// Unlike Press, this does not allow for the program ending on a key: a failure of xdotool fails
// the test.
void WindowSession::Type(const std::string& text) {
  const ToolResult result = RunTool({"xdotool", "type", "--window", WindowText(window_), "--delay",
                                     std::string(kKeyDelayMs), text});
  EXPECT_EQ(result.exit_code, 0) << "xdotool type failed: " << result.err;
}

void WindowSession::Focus() {
  // With --sync, xdotool returns after the window has the focus, so keys sent next find it there.
  const ToolResult focused = RunTool({"xdotool", "windowfocus", "--sync", WindowText(window_)});
  EXPECT_EQ(focused.exit_code, 0) << "xdotool windowfocus failed: " << focused.err;
}

void WindowSession::Resize(int width_px, int height_px) {
  // To the top left corner first, so that the window stays whole on the screen (a capture
  // shows only what is on the screen).
  const ToolResult moved = RunTool({"xdotool", "windowmove", WindowText(window_), "0", "0"});
  EXPECT_EQ(moved.exit_code, 0) << "xdotool windowmove failed: " << moved.err;
  // Neither call waits for the change to happen, so a capture taken right away may still have the
  // old size. The polling checks bridge that gap.
  const ToolResult sized = RunTool({"xdotool", "windowsize", WindowText(window_),
                                    std::to_string(width_px), std::to_string(height_px)});
  EXPECT_EQ(sized.exit_code, 0) << "xdotool windowsize failed: " << sized.err;
}

// A failed capture gives an empty string, which ParsePpm turns into nullopt. The depth of 8 asks
// for the 255 levels that ParsePpm insists on.
std::string WindowSession::CaptureBytes() const {
  const ToolResult result =
      RunTool({"import", "-silent", "-window", WindowText(window_), "-depth", "8", "ppm:-"});
  return result.exit_code == 0 ? result.out : std::string();
}

std::optional<RgbPicture> WindowSession::Capture() const { return ParsePpm(CaptureBytes()); }

::testing::AssertionResult WindowSession::WaitForCapture(const CaptureCheck& check,
                                                         std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  ::testing::AssertionResult last = ::testing::AssertionFailure() << "the window was never read";
  std::string last_bytes;
  // The check comes before the clock, so the window is read at least once even with a timeout of
  // zero.
  do {
    std::string bytes = CaptureBytes();
    // A failed capture is tried again while the program runs; once it has ended, waiting on is
    // pointless and its exit status and standard error are reported.
    if (const std::optional<RgbPicture> capture = ParsePpm(bytes)) {
      last = check(*capture);
      if (last) return last;
      // Kept together with last, so that the saved picture is the one the failure message
      // describes.
      last_bytes = std::move(bytes);
    } else if (!process_->running()) {
      return ::testing::AssertionFailure()
             << "dotveil ended (exit status " << process_->WaitForExit(0ms).value_or(-1)
             << ", signal " << process_->exit_signal() << "), its standard error:\n"
             << err();
    }
    std::this_thread::sleep_for(kPollInterval);
  } while (std::chrono::steady_clock::now() < deadline);
  KeepFailedCapture(last_bytes);
  return last;
}

::testing::AssertionResult WindowSession::WaitForScreen(const StoredPng& screen,
                                                        const ScreenArea& area,
                                                        std::chrono::milliseconds timeout) {
  // An empty picture comes from a failed Snap. CompareWithScreen would look up pixels that it does
  // not hold.
  if (screen.pixels.empty()) return ::testing::AssertionFailure() << "no screen to compare with";
  return WaitForCapture(
      [&](const RgbPicture& capture) -> ::testing::AssertionResult {
        const Comparison comparison = CompareWithScreen(capture, screen, area);
        if (comparison.same) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the " << capture.width_px << " x " << capture.height_px
               << " window differs from the " << screen.width_px << " x " << screen.height_px
               << " screen in " << comparison.wrong_pixels
               << " pixels; first: " << comparison.first_difference;
      },
      timeout);
}

// Whether the program ended normally or by a signal is left to the caller to tell from the status.
std::optional<int> WindowSession::WaitForExit(std::chrono::milliseconds timeout) {
  return process_->WaitForExit(timeout);
}

// Names that are not in the table are the same for both and pass unchanged: "PgDn" becomes "Next",
// while "F10" stays "F10".
std::string XdotoolKeyName(std::string_view headless_name) {
  struct Name {
    std::string_view headless;
    std::string_view xdotool;
  };
  // The array's size is written out, so it has to grow with a new entry.
  static constexpr std::array<Name, 5> kRenamed = {{{"Enter", "Return"},
                                                    {"Esc", "Escape"},
                                                    {"Backspace", "BackSpace"},
                                                    {"Space", "space"},
                                                    {"PgDn", "Next"}}};
  for (const Name& name : kRenamed)
    if (name.headless == headless_name) return std::string(name.xdotool);
  return std::string(headless_name);
}

}  // namespace dotveil::testing
