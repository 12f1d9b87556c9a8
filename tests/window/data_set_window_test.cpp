// dotveil in a window with a data set: importing a sample picture through the PCX chooser and
// the description prompt, the full-screen drawing with its bell, the viewer's bell for an
// unknown key, the palette name prompt, Print Screen over a stereogram and Esc back to the
// menu; then loading the data set again, the preview drawing, the palette rotation (counting
// the pictures presented) and F10 in the middle of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <thread>

#include "session_plan.h"
#include "stereogram_window_check.h"
#include "window_session.h"
#include "window_test.h"

namespace dotveil::testing {
namespace {

using DataSetWindowTest = WindowTest;

// The time of the last drawing in the menu (row 23, columns 67 to 79): the window's drawing
// takes real time, the headless one none.
constexpr Rect kDrawingTimeCells{66 * 8, 22 * 16, 13 * 8, 16};
// The panel in which the viewer asks for a palette file's name.
constexpr Rect kNamePanel{0, 0, 171, 51};

int Count(const std::string& text, const std::string& line) {
  int count = 0;
  std::istringstream lines(text);
  for (std::string each; std::getline(lines, each);) count += each == line ? 1 : 0;
  return count;
}

SessionPlan::WindowCheck Stereogram(RenderMode rendering) {
  return [rendering](WindowSession& window, const StoredPng& expected) {
    return WaitForStereogramLike(window, expected, rendering);
  };
}

SessionPlan::WindowAction Tones(std::size_t count) {
  return [count](WindowSession& window, const HeadlessRun&) {
    EXPECT_TRUE(WaitForTones(window, count));
  };
}

FolderContents WithSamples() {
  FolderContents contents;
  contents.samples = true;
  return contents;
}

// The menu, the start screen of the import, up to the data set just made.
void ImportSphere(SessionPlan& plan) {
  plan.Expect("title.png")
      .Keys({"Enter"})
      .Expect("menu.png")
      .Keys({"Enter"})
      .Expect("chooser_pcx.png")
      // Four entries: the fourth Down stays on the last one.
      .Keys({"Down", "Down", "Down", "Down"})
      .Expect("chooser_sphere.png")
      .Keys({"Up"})
      .Expect("chooser_ring.png")
      .Keys({"Down"})
      .Expect("chooser_sphere.png")
      .Keys({"Enter"})
      .Expect("description.png")
      .Type("Spherx")
      .Keys({"Backspace"})
      .Type("e test")
      .Expect("description_typed.png")
      .Keys({"Enter"})
      .Expect("menu_sphere.png");
}

// From the menu after the import: Draw RDS, the key 1, the full-screen stereogram.
void DrawFullScreen(SessionPlan& plan) {
  plan.Keys({"Down", "Down", "Down"})
      .Expect("menu_draw_item.png")
      .Keys({"Enter", "1"})
      .Check("stereogram_full.png", Stereogram(RenderMode::FullScreen));
}

TEST_F(DataSetWindowTest, ImportDrawFullScreenBellsPaletteNameAndPrintScreen) {
  SessionPlan plan;
  ImportSphere(plan);
  DrawFullScreen(plan);
  plan.InWindow(Tones(1))
      .Keys({"x"})  // not a viewer key: the bell
      .InWindow(Tones(2))
      .Keys({"S"})
      .Type("warmx")
      .Keys({"Backspace"})
      .Expect("palette_name.png", {ScreenArea::Kind::Only, kNamePanel})
      .Keys({"Enter"})
      .Check("stereogram_saved.png", Stereogram(RenderMode::FullScreen))
      .InWindow([](WindowSession& window, const HeadlessRun& reference) {
        EXPECT_EQ(window.folder().Read("warm.PAL"), reference.folder().Read("warm.PAL"));
      })
      .InWindow([](WindowSession& window, const HeadlessRun&) {
        // Print Screen saves what the window shows, and rings no bell.
        window.Press({"Print"});
        ASSERT_TRUE(window.WaitForCapture([&window](const RgbPicture&) {
          return std::filesystem::exists(window.folder() / "DOTV0001.PNG")
                     ? ::testing::AssertionSuccess()
                     : ::testing::AssertionFailure() << "no DOTV0001.PNG";
        }));
        const std::optional<StoredPng> saved = ReadPng(window.folder() / "DOTV0001.PNG");
        ASSERT_TRUE(saved);
        EXPECT_TRUE(window.WaitForScreen(*saved));
        EXPECT_TRUE(WaitForTones(window, 2));
      })
      .Keys({"Esc"})
      .Expect("menu_after_drawing.png", {ScreenArea::Kind::AllBut, kDrawingTimeCells})
      .Keys({"F10"});

  HeadlessRun reference(plan.Script(), WithSamples());
  ASSERT_EQ(reference.exit_code(), 0) << reference.out() << reference.err();
  EXPECT_EQ(Count(reference.out(), "beep"), 2);

  WindowSession window(WithSamples());
  ASSERT_TRUE(window.WaitForWindow());
  ASSERT_TRUE(plan.Play(window, reference));
  EXPECT_EQ(window.WaitForExit(), 0) << window.err();
  for (const char* file : {"SPHERE.RDS", "SPHERE.d1", "SPHERE.d2"})
    EXPECT_EQ(window.folder().Read(file), reference.folder().Read(file)) << file;
  EXPECT_EQ(ToneCount(window), 2u);
  EXPECT_EQ(window.program_err(), "");
}

// Where the bell has no sound device, the first bell says so in one line and the program goes
// on; the sound library's own lines stay out of standard error. The device is one that exists
// nowhere, so that this holds on a machine with a sound card too.
TEST_F(DataSetWindowTest, WithoutASoundDeviceTheBellSaysSoInOneLine) {
  SessionPlan plan;
  ImportSphere(plan);
  DrawFullScreen(plan);
  plan.Keys({"x"})  // a second bell: nothing more is said
      .Keys({"Esc"})
      .Expect("menu_after_drawing.png", {ScreenArea::Kind::AllBut, kDrawingTimeCells})
      .Keys({"F10"});

  HeadlessRun reference(plan.Script(), WithSamples());
  ASSERT_EQ(reference.exit_code(), 0) << reference.out() << reference.err();

  WindowSession window(WithSamples(),
                       {{"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "dotveil_no_such_sound_device"}});
  ASSERT_TRUE(window.WaitForWindow());
  ASSERT_TRUE(plan.Play(window, reference));
  EXPECT_EQ(window.WaitForExit(), 0) << window.err();
  const std::string err = window.err();
  EXPECT_TRUE(err.starts_with("dotveil: no sound for the bell: ")) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// The pictures presented per second in the lines that DOTVEIL_PRESENT_STATS writes after
// from_byte of standard error, leaving out the first (it counts from before the rotation).
std::optional<double> PresentsPerSecond(const std::string& err, std::size_t from_byte) {
  static const std::regex kLine(R"(dotveil: presented (\d+) pictures in (\d+) ms)");
  std::istringstream lines(err.substr(std::min(from_byte, err.size())));
  long long pictures = 0;
  long long ms = 0;
  int seen = 0;
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (!std::regex_match(line, match, kLine)) continue;
    if (seen++ == 0) continue;
    pictures += std::stoll(match[1]);
    ms += std::stoll(match[2]);
  }
  if (ms == 0) return std::nullopt;
  return static_cast<double>(pictures) * 1000.0 / static_cast<double>(ms);
}

TEST_F(DataSetWindowTest, LoadDrawPreviewRotateAndF10) {
  SessionPlan import;
  ImportSphere(import);
  import.Keys({"F10"});
  const HeadlessRun made(import.Script(), WithSamples());
  ASSERT_EQ(made.exit_code(), 0) << made.out() << made.err();
  FolderContents with_data_set;
  for (const char* file : {"SPHERE.RDS", "SPHERE.d1", "SPHERE.d2"})
    with_data_set.files.push_back(made.folder() / file);

  std::size_t err_before_rotation = 0;
  SessionPlan plan;
  plan.Expect("title.png")
      .Keys({"Enter"})
      .Expect("menu.png")
      .Keys({"Down", "Enter"})
      .Expect("chooser_rds.png")
      .Keys({"Enter"})
      .Expect("display_prompt.png")
      .Type("y")
      .Keys({"Enter"})
      .Expect("depth_picture.png")
      .Keys({"Space"})
      .Expect("menu_sphere.png")
      .Keys({"Down", "Down", "Down", "Enter", "2"})
      .Check("stereogram_preview.png", Stereogram(RenderMode::Preview))
      .InWindow(Tones(1))
      .InWindow([&err_before_rotation](WindowSession& window, const HeadlessRun&) {
        err_before_rotation = window.err().size();
      })
      .Keys({"R"})
      .InScript("idle 40")
      .InWindow([](WindowSession& window, const HeadlessRun&) {
        // The colours move: two pictures of the window differ.
        const std::optional<RgbPicture> first = window.Capture();
        ASSERT_TRUE(first);
        EXPECT_TRUE(window.WaitForCapture([&first](const RgbPicture& now) {
          return now.rgb != first->rgb ? ::testing::AssertionSuccess()
                                       : ::testing::AssertionFailure() << "the palette stands";
        }));
        // Long enough for a few whole seconds of counted presents.
        std::this_thread::sleep_for(3500ms);
      })
      .Keys({"F10"});

  HeadlessRun reference(plan.Script(), with_data_set);
  ASSERT_EQ(reference.exit_code(), 0) << reference.out() << reference.err();
  EXPECT_EQ(Count(reference.out(), "beep"), 1);
  EXPECT_EQ(Count(reference.out(), "end: quit"), 1);

  WindowSession window(with_data_set, {{"DOTVEIL_PRESENT_STATS", "1"}});
  ASSERT_TRUE(window.WaitForWindow());
  ASSERT_TRUE(plan.Play(window, reference));
  EXPECT_EQ(window.WaitForExit(), 0) << window.err();
  EXPECT_EQ(ToneCount(window), 1u);
  const std::optional<double> rate = PresentsPerSecond(window.err(), err_before_rotation);
  ASSERT_TRUE(rate) << "no present counts after the rotation started:\n" << window.err();
  ReportMeasurement("pictures presented per second during the palette rotation", *rate, "/s");
}

}  // namespace
}  // namespace dotveil::testing
