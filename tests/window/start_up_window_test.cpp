// dotveil in a window from start-up: the title and the main menu as the headless driver shows
// them, a menu that sleeps while it waits, the cursor keys, the about screen, Print Screen, and
// F10. Measures the start-up time and the time from a key to the changed picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "session_plan.h"
#include "window_pixel_probe.h"
#include "window_session.h"
#include "window_test.h"

namespace dotveil::testing {
namespace {

using StartUpWindowTest = WindowTest;

// While the menu waits for a key the program must sleep: at most this share of one core.
constexpr double kMaxIdleCpuShare = 0.02;
constexpr std::chrono::seconds kIdleMeasurement{10};

// Waits for Print Screen's file, whole (the writer renames it into place when it is done).
::testing::AssertionResult WaitForFile(const std::filesystem::path& path) {
  const auto deadline = std::chrono::steady_clock::now() + kScreenTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(path)) return ::testing::AssertionSuccess();
    std::this_thread::sleep_for(20ms);
  }
  return ::testing::AssertionFailure() << path << " never appeared";
}

// Print Screen, and the picture it saved must be the headless snap of the same screen, pixel for
// pixel and palette entry for palette entry.
SessionPlan::WindowAction PrintScreenSaves(const std::string& file, const std::string& snap) {
  return [file, snap](WindowSession& window, const HeadlessRun& reference) {
    window.Press({"Print"});
    ASSERT_TRUE(WaitForFile(window.folder() / file));
    const std::optional<StoredPng> saved = ReadPng(window.folder() / file);
    ASSERT_TRUE(saved) << file << " is not a PNG";
    const StoredPng expected = reference.Snap(snap);
    EXPECT_EQ(saved->width_px, expected.width_px) << file;
    EXPECT_EQ(saved->height_px, expected.height_px) << file;
    EXPECT_EQ(saved->palette, expected.palette) << file;
    EXPECT_TRUE(saved->pixels == expected.pixels) << file << " differs from " << snap;
  };
}

TEST_F(StartUpWindowTest, TitleMenuKeysAboutPrintScreenAndF10) {
  std::vector<double> key_to_picture_ms;
  // A key of the menu, timed to the moment the window's pixel at (x, y) of the screen turns to
  // the colour that the snap shows there; then the whole screen is compared.
  auto timed_key = [&key_to_picture_ms](const std::string& key, int screen_x, int screen_y) {
    return [&key_to_picture_ms, key, screen_x, screen_y](WindowSession& window,
                                                         const StoredPng& expected) {
      const std::optional<RgbPicture> before = window.Capture();
      if (!before) return ::testing::AssertionFailure() << "the window cannot be read";
      const Rect place = ScreenRectInWindow(before->width_px, before->height_px, expected.width_px);
      const int x = place.x + (2 * screen_x + 1) * place.width_px / (2 * expected.width_px);
      const int y = place.y + (2 * screen_y + 1) * place.height_px / (2 * expected.height_px);
      const PngColour wanted =
          expected.palette[expected.pixels[static_cast<std::size_t>(screen_y) * expected.width_px +
                                           screen_x]];
      if (before->at(x, y) == wanted)
        return ::testing::AssertionFailure() << "the probed pixel shows its new colour already";
      WindowPixelProbe probe;
      const auto pressed = std::chrono::steady_clock::now();
      window.Press({XdotoolKeyName(key)});
      const auto deadline = pressed + kScreenTimeout;
      while (probe.Read(window.window(), x, y) != wanted) {
        if (std::chrono::steady_clock::now() > deadline)
          return ::testing::AssertionFailure() << "the probed pixel never changed";
        std::this_thread::sleep_for(1ms);
      }
      key_to_picture_ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pressed)
              .count());
      return window.WaitForScreen(expected);
    };
  };

  SessionPlan plan;
  plan.Check("title.png",
             [](WindowSession& window, const StoredPng& expected) {
               ::testing::AssertionResult shown = window.WaitForScreen(expected);
               ReportMeasurement("start-up to the title picture",
                                 std::chrono::duration<double, std::milli>(
                                     std::chrono::steady_clock::now() - window.started())
                                     .count(),
                                 "ms");
               return shown;
             })
      .InWindow(PrintScreenSaves("DOTV0001.PNG", "title.png"))
      .Keys({"Enter"})
      .Expect("menu.png")
      .InWindow([](WindowSession& window, const HeadlessRun& reference) {
        const std::chrono::milliseconds before = window.process().CpuTime();
        std::this_thread::sleep_for(kIdleMeasurement);
        const std::chrono::milliseconds used = window.process().CpuTime() - before;
        const double share =
            static_cast<double>(used.count()) /
            static_cast<double>(std::chrono::milliseconds(kIdleMeasurement).count());
        ReportMeasurement("processor time while the menu waits", share * 100, "% of one core");
        // What the key timings below include besides the program: one look at the window.
        const auto look_started = std::chrono::steady_clock::now();
        EXPECT_TRUE(window.WaitForScreen(reference.Snap("menu.png")));
        ReportMeasurement("one capture and comparison of the window",
                          std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - look_started)
                              .count(),
                          "ms");
        EXPECT_LE(share, kMaxIdleCpuShare)
            << "the menu used " << used.count() << " ms of processor time in 10 s of waiting";
      });
  // Down and up again, each timed from its key to the highlight box's top edge (screen pixel
  // (100, 159)) going dark or light.
  for (int round = 0; round < 3; ++round) {
    plan.InScript("key Down")
        .Check("menu_load.png", timed_key("Down", 100, 159))
        .InScript("key Up")
        .Check("menu.png", timed_key("Up", 100, 159));
  }
  plan.InWindow(PrintScreenSaves("DOTV0002.PNG", "menu.png"))
      .InWindow([](WindowSession& window, const HeadlessRun&) {
        // A picture of that number under another case counts as taken.
        window.folder().Write("dotv0003.png", "not a picture");
      })
      .InWindow(PrintScreenSaves("DOTV0004.PNG", "menu.png"))
      // Four keys at once: the highlight ends on About only if none was dropped.
      .Keys({"Down", "Down", "Down", "Down"})
      .Expect("menu_about_item.png")
      .Keys({"Down", "Down"})
      .Expect("menu_quit_item.png")
      .Keys({"Up", "Up", "Up", "Up", "Up", "Up"})
      .Expect("menu.png")
      .Keys({"Down", "Down", "Down", "Down", "Enter"})
      .Expect("about.png")
      .InWindow(PrintScreenSaves("DOTV0005.PNG", "about.png"))
      .Keys({"x"})
      .Expect("menu.png")
      .Keys({"F10"});

  HeadlessRun reference(plan.Script(), {});
  ASSERT_EQ(reference.exit_code(), 0) << reference.out() << reference.err();
  EXPECT_EQ(reference.out().substr(reference.out().rfind("end:")), "end: quit\n");

  WindowSession window({});
  ASSERT_TRUE(window.WaitForWindow());
  ASSERT_TRUE(plan.Play(window, reference));
  EXPECT_EQ(window.WaitForExit(), 0) << window.err();
  EXPECT_EQ(ReadFile(window.folder() / "dotv0003.png"), "not a picture");
  EXPECT_FALSE(std::filesystem::exists(window.bell_file()))
      << "the bell sounded (Print Screen must not ring it)";
  EXPECT_EQ(window.err(), "");
  EXPECT_EQ(window.out(),
            "dotveil: saved the screen as DOTV0001.PNG\n"
            "dotveil: saved the screen as DOTV0002.PNG\n"
            "dotveil: saved the screen as DOTV0004.PNG\n"
            "dotveil: saved the screen as DOTV0005.PNG\n");

  std::sort(key_to_picture_ms.begin(), key_to_picture_ms.end());
  ASSERT_FALSE(key_to_picture_ms.empty());
  ReportMeasurement("key press to the changed picture, median of 6 (xdotool's run included)",
                    key_to_picture_ms[key_to_picture_ms.size() / 2], "ms");
  ReportMeasurement("key press to the changed picture, slowest of 6 (xdotool's run included)",
                    key_to_picture_ms.back(), "ms");
}

}  // namespace
}  // namespace dotveil::testing
