// One run of dotveil in a window of the tests' X server, in a fresh folder of its own, and the
// headless run of the same keys that says what each screen must look like.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.h"
#include "hosts/png_reader.h"
#include "support/temp_folder.h"
#include "window_picture.h"

namespace dotveil::testing {

using namespace std::chrono_literals;

// Generous limits for a loaded two-core machine; the tests poll and never wait them out when
// all is well.
inline constexpr std::chrono::milliseconds kWindowTimeout = 30s;
inline constexpr std::chrono::milliseconds kScreenTimeout = 20s;

// What goes into a session's folder before the program starts.
struct FolderContents {
  bool program_data = true;                  // the banner, title and pattern files
  bool samples = false;                      // the sample PCX depth pictures
  std::vector<std::filesystem::path> files;  // more files to copy in
};
void FillFolder(const TempFolder& folder, const FolderContents& contents);

std::string ReadFile(const std::filesystem::path& path);
std::optional<StoredPng> ReadPng(const std::filesystem::path& path);

// dotveil-headless on a script, run to its end in a folder of its own.
class HeadlessRun {
 public:
  HeadlessRun(std::string_view script, const FolderContents& contents);
  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }
  int exit_code() const { return exit_code_; }
  const TempFolder& folder() const { return folder_; }
  // A snap the script wrote; fails the test when it is missing.
  StoredPng Snap(const std::string& name) const;

 private:
  TempFolder folder_;
  std::string out_;
  std::string err_;
  int exit_code_ = -1;
};

// dotveil in a window. The bell goes to SDL's disk audio driver, into the file bell.raw in the
// session's folder.
class WindowSession {
 public:
  explicit WindowSession(const FolderContents& contents, const Environment& extra = {});
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  const TempFolder& folder() const { return folder_; }
  ChildProcess& process() { return *process_; }
  std::chrono::steady_clock::time_point started() const { return started_; }
  std::filesystem::path bell_file() const { return folder_ / "bell.raw"; }
  std::string out() const;
  std::string err() const;
  // Standard error without the two lines with which SDL's disk audio driver announces itself.
  std::string program_err() const;

  // Waits for the program's window to be on the screen; fails the test after kWindowTimeout.
  ::testing::AssertionResult WaitForWindow();
  unsigned long window() const { return window_; }

  // Keys through xdotool, as the keyboard sends them to the window: key names of xdotool
  // (Return, Escape, BackSpace, Down, F10, Print, alt+Return, x, ...), and text typed key by key.
  void Press(const std::vector<std::string>& keys);
  void Type(const std::string& text);
  // Gives the window the keyboard, as a window manager does when a window appears; on a server
  // without one, keys reach only a window that has it.
  void Focus();
  // Moves the window to the screen's top left corner and gives it this size.
  void Resize(int width_px, int height_px);

  // The window as it is on the screen now; nullopt when it cannot be read.
  std::optional<RgbPicture> Capture() const;

  // Polls the window until check accepts a capture or timeout passes. The last capture and
  // the check's last complaint are in the failure message, and the capture is kept in the
  // test's folder of failed captures.
  using CaptureCheck = std::function<::testing::AssertionResult(const RgbPicture&)>;
  ::testing::AssertionResult WaitForCapture(const CaptureCheck& check,
                                            std::chrono::milliseconds timeout = kScreenTimeout);
  // Polls until the window shows this screen (within area).
  ::testing::AssertionResult WaitForScreen(const StoredPng& screen, const ScreenArea& area = {},
                                           std::chrono::milliseconds timeout = kScreenTimeout);

  // Waits for the program to end; its exit status, or nullopt after the timeout.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout = kWindowTimeout);

 private:
  std::string CaptureBytes() const;  // the window as a PPM, or empty

  TempFolder folder_;
  TempFolder streams_;  // standard output and error, outside the program's folder
  std::unique_ptr<ChildProcess> process_;
  std::chrono::steady_clock::time_point started_{};
  unsigned long window_ = 0;
};

// The key of a headless script line ("Enter", "Esc", "Backspace", "Down", "F10", "x") as xdotool
// names it.
std::string XdotoolKeyName(std::string_view headless_name);

}  // namespace dotveil::testing
