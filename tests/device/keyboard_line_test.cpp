// Typed lines through the device (prompt, echo, Backspace, "Redo from start") and F10, which
// hands over to the quit handler at the next step, also in the middle of a drawing.
#include <gtest/gtest.h>

#include <string>

#include "device/device.h"
#include "device/screen_test_support.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace dotveil {
namespace {

using testing::RowTextTrimmed;

// Keys are queued on a test host, then the device is asked for a line or a key, and both the
// result and the text left on the screen are checked. Keys must be queued before the call, because
// ReadKeyboardLine takes them until Enter ends the line. F10 reaches the handler given to
// ArmQuitKey instead of the caller. Most of those handlers throw this empty type, which leaves the
// running read or drawing from the inside, so EXPECT_THROW can see where control went.
struct QuitRequested {};

class KeyboardLineTest : public ::testing::Test {
 protected:
  std::string RowAt(int row) const { return RowTextTrimmed(device_.screen(), row); }
  testing::TestHost host_;
  testing::TempFolder folder_;
  // The device is built from the host and the folder's path, so it stands last: members are built
  // in the order of declaration and destroyed in reverse.
  Device device_{host_, folder_.path()};
};

TEST_F(KeyboardLineTest, ShowsThePromptAndQuestionMarkAndEchoesTheLine) {
  host_.QueueText("yes\r");
  EXPECT_EQ(device_.ReadKeyboardLine("Are you sure ", true), "yes");
  // The prompt ends in a blank of its own and the device adds "? ", which gives "Are you sure ?
  // yes". Enter then moves the cursor to the start of the next row.
  EXPECT_EQ(RowAt(1), "Are you sure ? yes");
  EXPECT_EQ(device_.screen().cursor_row(), 2);
  EXPECT_EQ(device_.screen().cursor_column(), 1);
}

TEST_F(KeyboardLineTest, WithoutQuestionMarkOnlyThePromptIsShown) {
  host_.QueueText("cube\r");
  EXPECT_EQ(device_.ReadKeyboardLine("Name: ", false), "cube");
  EXPECT_EQ(RowAt(1), "Name: cube");
}

TEST_F(KeyboardLineTest, BackspaceRemovesTheLastCharacter) {
  // Traced by key: "cax", Backspace leaves "ca", then "t" makes "cat". The row must match too, so
  // the x is also wiped from the screen.
  host_.QueueText("cax\bt\r");
  EXPECT_EQ(device_.ReadKeyboardLine("Name", true), "cat");
  EXPECT_EQ(RowAt(1), "Name? cat");
}

TEST_F(KeyboardLineTest, BackspaceOnAnEmptyLineLeavesThePrompt) {
  // Two Backspaces with nothing typed must not eat into "Name? ", which stands directly before the
  // cursor.
  host_.QueueText("\b\bok\r");
  EXPECT_EQ(device_.ReadKeyboardLine("Name", true), "ok");
  EXPECT_EQ(RowAt(1), "Name? ok");
}

TEST_F(KeyboardLineTest, ACommaOutsideQuotesAsksAgain) {
  // The first Enter offers "a,b", which would be two fields and is turned down. The second line
  // "ok" answers the repeated prompt, so one call uses up both and fills three rows.
  host_.QueueText("a,b\rok\r");
  EXPECT_EQ(device_.ReadKeyboardLine("Are you sure ", true), "ok");
  EXPECT_EQ(RowAt(1), "Are you sure ? a,b");
  EXPECT_EQ(RowAt(2), "Redo from start");
  EXPECT_EQ(RowAt(3), "Are you sure ? ok");
  EXPECT_EQ(device_.screen().cursor_row(), 4);
  EXPECT_EQ(device_.screen().cursor_column(), 1);
}

TEST_F(KeyboardLineTest, TheLineIsTakenAsAField) {
  struct Case {
    const char* typed;
    const char* result;
  };
  const Case cases[] = {
      {"\"a, b\"\r", "a, b"},  // a quoted comma is part of the field
      {"   lead\r", "lead"},   // blanks before it are dropped
      {"inner  blanks  \r", "inner  blanks  "},
      {"\r", ""},
  };
  for (const Case& c : cases) {
    host_.QueueText(c.typed);
    EXPECT_EQ(device_.ReadKeyboardLine("?", false), c.result) << c.typed;
    // Enter must be consumed with its line. A key left in the queue would be read as the start of
    // the next case.
    EXPECT_EQ(host_.keys_left(), 0u) << c.typed;
  }
}

TEST_F(KeyboardLineTest, CursorAndFunctionKeysTypeNothing) {
  host_.QueueText("a");
  host_.QueueKey(ScanKey(scan::kUp));
  host_.QueueKey(ScanKey(scan::kF1));
  // Escape is a character key, unlike the two scan keys before it, yet it adds nothing to the line
  // either.
  host_.QueueKey(CharKey(key_char::kEscape));
  host_.QueueText("b\r");
  EXPECT_EQ(device_.ReadKeyboardLine("", false), "ab");
  EXPECT_EQ(RowAt(1), "ab");
}

TEST_F(KeyboardLineTest, TakesAtMostTheLongestLine) {
  // The 20 characters beyond the limit are dropped without ending the line; Enter is still
  // accepted after them.
  host_.QueueText(std::string(Device::kMaxTypedLine + 20, 'x') + "\r");
  EXPECT_EQ(device_.ReadKeyboardLine("", false), std::string(Device::kMaxTypedLine, 'x'));
}

TEST_F(KeyboardLineTest, F10WhileTypingRunsTheQuitHandler) {
  device_.ArmQuitKey(" Quit", [] { throw QuitRequested{}; });
  host_.QueueText("ab");
  host_.QueueKey(ScanKey(scan::kF10));
  // These keys stay unread, because the handler throws at F10 and no line is returned.
  host_.QueueText("c\r");
  EXPECT_THROW(device_.ReadKeyboardLine("Name", true), QuitRequested);
  EXPECT_EQ(device_.quit_key_label(), " Quit");
}

TEST(QuitKeyTest, F10IsNeverReturnedAsAKeyOnceArmed) {
  testing::TestHost host;
  testing::TempFolder folder;
  Device device(host, folder.path());
  int quits = 0;
  device.ArmQuitKey(" Quit", [&quits] { ++quits; });
  host.QueueKey(ScanKey(scan::kF10));
  host.QueueKey(CharKey('x'));
  // This handler returns instead of throwing, so ReadKey itself has to answer: it gives "" as if
  // no key were waiting, and x comes with the next call.
  EXPECT_EQ(device.ReadKey(), "");
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(device.ReadKey(), "x");
}

TEST(QuitKeyTest, F10WithoutArmingIsAnOrdinaryKey) {
  testing::TestHost host;
  testing::TempFolder folder;
  Device device(host, folder.path());
  host.QueueKey(ScanKey(scan::kF10));
  // Without a handler the key comes back unchanged, as its scan key.
  EXPECT_EQ(device.ReadKey(), ScanKey(scan::kF10));
}

TEST(QuitKeyTest, F10DuringADrawingQuitsAtTheNextStep) {
  testing::TestHost host;
  testing::TempFolder folder;
  Device device(host, folder.path());
  device.SetScreenMode(ScreenMode::Graphics640x480);
  device.ArmQuitKey(" Quit", [] { throw QuitRequested{}; });
  // Pressed while the drawing runs: the host hands it over between two steps.
  device.keys().Push(ScanKey(scan::kF10));
  int plotted = 0;
  EXPECT_THROW(
      {
        for (int i = 0; i < 3 * Device::kPixelStepsPerService; ++i) {
          // The index runs along rows of 640 pixels: i = 639 is the last pixel of row 0, i = 640
          // the first of row 1.
          device.PlotPixel(i % 640, i / 640, 1);
          ++plotted;
        }
      },
      QuitRequested);
  EXPECT_LT(plotted, Device::kPixelStepsPerService);
}

}  // namespace
}  // namespace dotveil
