// Whole headless sessions with small programs of the test's own: keys as the program takes
// them, idles, the clock, pictures and text grids taken when the program waits, bell and end
// lines, exit statuses and script faults.
#include <gtest/gtest.h>

#include <exception>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "hosts/headless/headless_driver.h"
#include "hosts/headless/headless_host.h"
#include "hosts/png_reader.h"
#include "support/temp_folder.h"

namespace dotveil {
namespace {

using testing::TempFolder;

// Binary mode keeps line ends and control bytes as they were written. A file that cannot be opened
// reads as an empty string, so a missing output shows up as a mismatch of contents.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The newline at the very end adds no empty line: "a\nb\n" and "a\nb" both give two. A test that
// cares about the final newline has to look at the text itself.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A program that takes keys until the script has none left.
ProgramFunction KeyRecorder(std::vector<Key>& seen) {
  // The loop has no return, so the function ends only when WaitKey throws at the end of the
  // script. The vector is held by reference and must outlive the session.
  return [&seen](Device& device) -> ProgramEnd {
    for (;;) seen.push_back(device.WaitKey());
  };
}

// Carries nothing, since only its type matters: it unwinds from the quit handler to the catch in
// the same program.
struct QuitNow {};

// Six lines give eight keys, because "type b c" sends every character after the command, the blank
// between the letters included.
TEST(HeadlessSessionTest, KeysReachTheProgramInOrderAsFromTheKeyboard) {
  TempFolder folder;
  std::vector<Key> seen;
  const HeadlessResult result = RunHeadlessScript(
      "key a\ntype b c\nkey Up\nkey F10\nkey Enter\nkey Space\n", folder.path(), KeyRecorder(seen));
  // F10 is an ordinary scan key until the quit key is armed.
  EXPECT_EQ(seen, (std::vector<Key>{"a", "b", " ", "c", ScanKey(scan::kUp), ScanKey(scan::kF10),
                                    "\r", " "}));
  EXPECT_EQ(result.out, "end: script\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exit_code, 0);
}

TEST(HeadlessSessionTest, ArmedF10EndsThroughTheQuitPathAndStopsTheScript) {
  TempFolder folder;
  std::vector<Key> seen;
  const ProgramFunction program = [&seen](Device& device) -> ProgramEnd {
    // The handler leaves by an exception, so the WaitKey that meets F10 never returns a key.
    device.ArmQuitKey(" Quit", [] { throw QuitNow{}; });
    try {
      // push_back runs only after WaitKey has returned, so the call that throws adds nothing to
      // seen.
      for (;;) seen.push_back(device.WaitKey());
    } catch (const QuitNow&) {
      return ProgramEnd{};
    }
  };
  // The program returns as soon as F10 is taken. The lines after it are not run: no late.png is
  // written, and y never reaches seen.
  const HeadlessResult result =
      RunHeadlessScript("key x\nkey F10\nsnap late.png\nkey y\n", folder.path(), program);
  EXPECT_EQ(seen, std::vector<Key>{"x"});
  EXPECT_EQ(result.out, "end: quit\n");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_FALSE(folder.Exists("late.png"));
}

TEST(HeadlessSessionTest, IdleGivesThatManyEmptyReadings) {
  TempFolder folder;
  std::vector<int> empty_runs;
  const ProgramFunction program = [&empty_runs](Device& device) -> ProgramEnd {
    for (;;) {
      // Each count covers the empty readings before one key: 3 before x, 0 before y and 2 + 1 = 3
      // before z. The count begun after z is never stored, because the script ends inside ReadKey
      // and the exception leaves the loop.
      int empties = 0;
      while (device.ReadKey().empty()) ++empties;
      empty_runs.push_back(empties);
    }
  };
  const HeadlessResult result = RunHeadlessScript(
      "idle 3\nkey x\nidle 0\nkey y\nidle 2\nidle 1\nkey z\n", folder.path(), program);
  // Idles in a row add up; idle 0 lets the next line run at once.
  EXPECT_EQ(empty_runs, (std::vector<int>{3, 0, 3}));
  EXPECT_EQ(result.out, "end: script\n");
}

TEST(HeadlessSessionTest, ClockLinesSetTheProgramsTimeOfDay) {
  TempFolder folder;
  std::vector<float> readings;
  const ProgramFunction program = [&readings](Device& device) -> ProgramEnd {
    for (;;) {
      // Waiting first lets the script reach its clock line before the time is read. Each key is
      // then followed by three readings under the clock line before it.
      device.WaitKey();
      for (int i = 0; i < 3; ++i) readings.push_back(device.SecondsSinceMidnight());
    }
  };
  RunHeadlessScript("clock 12:34:56.78 step 0.5\nkey a\nclock 01:00:00.00\nkey b\n", folder.path(),
                    program);
  // The first reading is the time as set, 45296.78 seconds, and each further one is 0.5 later. The
  // second clock line names no step, so its time stands still at 3600: the earlier step is not
  // carried over. Dividing as double rounds to float just once.
  const std::vector<float> expected = {static_cast<float>(4529678 / 100.0),
                                       static_cast<float>(4529728 / 100.0),
                                       static_cast<float>(4529778 / 100.0),
                                       3600.0f,
                                       3600.0f,
                                       3600.0f};
  // The loop below indexes readings by the expected size, so a shorter vector has to stop the test
  // here.
  ASSERT_EQ(readings.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_FLOAT_EQ(readings[i], expected[i]) << "reading " << i;
}

// A snap line runs when the program next waits. The first picture therefore holds only the pixel
// at 0,0; key x then lets the program draw the second pixel, and the second picture is taken at
// the second wait.
TEST(HeadlessSessionTest, SnapPicturesTheScreenAsTheProgramLeftItWhenItWaited) {
  TempFolder folder;
  const ProgramFunction program = [](Device& device) -> ProgramEnd {
    device.SetScreenMode(ScreenMode::Graphics320x200);
    // Palette levels run from 0 to 63 while the PNG holds 0 to 255, so the 63 set here is expected
    // back as 255 and the 10 as WidenLevel(10).
    device.SetPaletteEntry(200, 63, 10, 0);
    device.PlotPixel(0, 0, 200);
    device.WaitKey();
    device.PlotPixel(1, 0, 201);
    device.WaitKey();
    return {};
  };
  const HeadlessResult result =
      RunHeadlessScript("snap first.png\nkey x\nsnap second.png\n", folder.path(), program);
  // The last line is "end: script", not "end: quit": the second WaitKey finds no key left, so the
  // program's return is never reached.
  EXPECT_EQ(result.out, "snap first.png\nsnap second.png\nend: script\n");

  std::string error;
  const auto first = testing::ReadStoredPng(folder / "first.png", error);
  const auto second = testing::ReadStoredPng(folder / "second.png", error);
  ASSERT_TRUE(first && second) << error;
  EXPECT_EQ(first->width_px, 320);
  EXPECT_EQ(first->height_px, 200);
  // Stops the test before palette[200] is read from a palette that is too short.
  ASSERT_EQ(first->palette.size(), 256u);
  EXPECT_EQ(first->palette[200], (testing::PngColour{255, WidenLevel(10), 0}));
  EXPECT_EQ(first->pixels[0], 200);
  // Still 0, which shows that the first picture was taken before the program went on to draw this
  // pixel.
  EXPECT_EQ(first->pixels[1], 0);
  EXPECT_EQ(second->pixels[1], 201);
}

TEST(HeadlessSessionTest, SnapOfTheTextScreenPaintsEachCellInItsColours) {
  TempFolder folder;
  const ProgramFunction program = [](Device& device) -> ProgramEnd {
    // No screen mode is set, so this draws on the text screen the device starts with: 80 x 25
    // cells of 8 x 16 pixels, which makes the 640 x 400 picture checked below.
    device.SetTextColour(14, 1);
    device.PrintText("A", TextEnding::NoBreak);
    device.WaitKey();
    return {};
  };
  RunHeadlessScript("snap text.png\n", folder.path(), program);
  std::string error;
  const auto image = testing::ReadStoredPng(folder / "text.png", error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width_px, 640);
  EXPECT_EQ(image->height_px, 400);
  EXPECT_EQ(image->palette.size(), 16u);
  int foreground = 0;
  // Walks the top left cell, where the A stands. Every pixel must be the foreground 14 or the
  // background 1, whatever the shape of the letter.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const int colour = image->pixels[static_cast<std::size_t>(y) * 640 + x];
      EXPECT_TRUE(colour == 14 || colour == 1) << x << "," << y << ": " << colour;
      foreground += colour == 14;
    }
  // A cell filled with background alone would pass the loop above, so at least one pixel of the
  // letter is asked for.
  EXPECT_GT(foreground, 0);
  // Pixel 100,20 lies in column 12 of the second row (100 / 8 and 20 / 16). Nothing was printed
  // there, so the background set for the A must not have reached it.
  EXPECT_EQ(image->pixels[static_cast<std::size_t>(20) * 640 + 100], 0);  // an untouched cell
}

// Rows and columns count character cells, not pixels.
struct GridCase {
  ScreenMode mode;
  int rows;
  int columns;
};

// GoogleTest finds this overload through the namespace of GridCase, so it has to stay beside the
// type. Failures then show "80x25" instead of raw bytes.
void PrintTo(const GridCase& grid, std::ostream* out) { *out << grid.columns << "x" << grid.rows; }

class TextGridTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(TextGridTest, WritesEveryCellOfEveryRowAsUtf8) {
  TempFolder folder;
  const ScreenMode mode = GetParam().mode;
  const ProgramFunction program = [mode](Device& device) -> ProgramEnd {
    device.SetScreenMode(mode);
    // The bytes are code page 437. This line fills eight cells: three of the frame, a blank, the
    // arrow, a blank and two letters. LineEnd then puts the next text at the start of the second
    // row.
    device.PrintText("\xDA\xC4\xBF \x19 ok", TextEnding::LineEnd);
    device.PrintText("\xB3", TextEnding::NoBreak);
    device.WaitKey();
    return {};
  };
  const HeadlessResult result = RunHeadlessScript("text grid.txt\n", folder.path(), program);
  EXPECT_EQ(result.out, "text grid.txt\nend: script\n");
  const std::string text = ReadText(folder / "grid.txt");
  ASSERT_FALSE(text.empty());
  // Checked on the raw text, because Lines gives the same rows with or without the last newline.
  EXPECT_EQ(text.back(), '\n');
  const std::vector<std::string> lines = Lines(text);
  // Also guards the indexing of the first two rows below.
  ASSERT_EQ(static_cast<int>(lines.size()), GetParam().rows);
  const std::string blanks(static_cast<std::size_t>(GetParam().columns), ' ');
  // The padding is counted in cells, 8 of them, although the frame and arrow characters take three
  // bytes each in UTF-8. Blanks at the end of a row are kept, not trimmed.
  EXPECT_EQ(lines[0], "┌─┐ ↓ ok" + blanks.substr(8));
  EXPECT_EQ(lines[1], "│" + blanks.substr(1));
  for (std::size_t row = 2; row < lines.size(); ++row) EXPECT_EQ(lines[row], blanks) << row;
}

INSTANTIATE_TEST_SUITE_P(Modes, TextGridTest,
                         ::testing::Values(GridCase{ScreenMode::Text80x25, 25, 80},
                                           GridCase{ScreenMode::Graphics640x480, 30, 80},
                                           GridCase{ScreenMode::Graphics320x200, 25, 40}));

TEST(HeadlessSessionTest, EachBellIsABeepLine) {
  TempFolder folder;
  const ProgramFunction program = [](Device& device) -> ProgramEnd {
    device.Beep();
    device.WaitKey();
    device.Beep();
    device.WaitKey();
    return {};
  };
  // The beeps must stand where they sounded among the script's lines: one before the first wait,
  // where a.txt is written, and one after key x, before b.png is taken.
  const HeadlessResult result =
      RunHeadlessScript("text a.txt\nkey x\nsnap b.png\n", folder.path(), program);
  EXPECT_EQ(result.out, "beep\ntext a.txt\nbeep\nsnap b.png\nend: script\n");
}

// A script's file names may hold escape sequences: the files take the names as given, and the
// lines that tell of them reach the terminal escaped, as standard error's do.
TEST(HeadlessSessionTest, SnapAndTextLinesEscapeControlCharactersOfTheirNames) {
  TempFolder folder;
  const ProgramFunction program = [](Device& device) -> ProgramEnd {
    device.WaitKey();
    return {};
  };
  const HeadlessResult result = RunHeadlessScript(
      "snap red\x1B[31m.png\ntext title\x1B]0;x\x07.txt\n", folder.path(), program);
  // Each control byte is told as a backslash, an x and two capital hex digits, while the names on
  // disk checked below keep the raw byte.
  EXPECT_EQ(result.out, "snap red\\x1B[31m.png\ntext title\\x1B]0;x\\x07.txt\nend: script\n");
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "red\x1B[31m.png"));
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "title\x1B]0;x\x07.txt"));
}

TEST(HeadlessSessionTest, EndLinesAndExitStatuses) {
  TempFolder folder;
  // A default ProgramEnd stands for an ordinary quit. With an empty script and a program that
  // never waits, the result is "end: quit", not "end: script".
  const HeadlessResult quit =
      RunHeadlessScript("", folder.path(), [](Device&) { return ProgramEnd{}; });
  EXPECT_EQ(quit.out, "end: quit\n");
  EXPECT_EQ(quit.err, "");
  EXPECT_EQ(quit.exit_code, 0);

  // The rows go to standard error one to a line, the empty one included. A closing line follows,
  // made from the number, its message, the action and the file name.
  const ProgramEnd failure{ProgramEnd::Reason::Error,
                           53,
                           {"Error number  53  has occured", "", "File Not Found!!!!!"},
                           "reading",
                           "SPHERE.d2"};
  const HeadlessResult error =
      RunHeadlessScript("key a\n", folder.path(), [&failure](Device&) { return failure; });
  // The script still holds key a, but the program returned before asking for it, so the program's
  // own end is what gets reported.
  EXPECT_EQ(error.out, "end: error 53\n");
  EXPECT_EQ(error.err,
            "Error number  53  has occured\n\nFile Not Found!!!!!\n"
            "dotveil-headless: error 53 (File Not Found) reading SPHERE.d2\n");
  EXPECT_EQ(error.exit_code, 1);
}

TEST(HeadlessSessionTest, TheEndOfTheScriptPassesThroughTheProgramsOwnCatches) {
  // If ScriptEnded were a std::exception, the catch in the loop below would swallow it and the
  // program would wait again instead of ending.
  static_assert(!std::is_base_of_v<std::exception, ScriptEnded>);
  TempFolder folder;
  bool caught = false;
  const ProgramFunction program = [&caught](Device& device) -> ProgramEnd {
    for (;;) {
      try {
        device.WaitKey();
      } catch (const std::exception&) {
        caught = true;
      }
    }
  };
  const HeadlessResult result = RunHeadlessScript("key a\n", folder.path(), program);
  EXPECT_FALSE(caught);
  EXPECT_EQ(result.out, "end: script\n");
}

TEST(HeadlessSessionTest, AtEndSeesTheDeviceAsTheProgramLeftIt) {
  TempFolder folder;
  // Starts with a mode other than the one the program sets, so a callback that is never called
  // makes the test fail.
  ScreenMode seen_mode = ScreenMode::Text80x25;
  RunHeadlessScript(
      "", folder.path(),
      [](Device& device) -> ProgramEnd {
        device.SetScreenMode(ScreenMode::Graphics640x480);
        device.WaitKey();
        return {};
      },
      [&seen_mode](Device& device) { seen_mode = device.screen().mode(); });
  EXPECT_EQ(seen_mode, ScreenMode::Graphics640x480);
}

TEST(HeadlessSessionTest, AFaultyScriptStopsBeforeTheProgramStarts) {
  TempFolder folder;
  bool ran = false;
  const HeadlessResult result =
      RunHeadlessScript("key a\n# fine\nbogus 1\n", folder.path(), [&ran](Device&) {
        ran = true;
        return ProgramEnd{};
      });
  EXPECT_FALSE(ran);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "script line 3: unknown command \"bogus\"\n");
  EXPECT_EQ(result.exit_code, 2);
}

TEST(HeadlessSessionTest, AFileThatCannotBeWrittenStopsTheSessionNamingTheLine) {
  TempFolder folder;
  std::vector<Key> seen;
  const HeadlessResult result =
      RunHeadlessScript("key a\n\nsnap no/such/folder.png\n", folder.path(), KeyRecorder(seen));
  EXPECT_EQ(seen, std::vector<Key>{"a"});
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(result.err.starts_with("script line 3: cannot write ")) << result.err;
  EXPECT_EQ(result.exit_code, 2);
}

}  // namespace
}  // namespace dotveil
