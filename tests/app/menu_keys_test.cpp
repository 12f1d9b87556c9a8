// The main menu's keys: the cursor walk over the items, Change Pattern without a redraw, the
// refused Draw RDS, the Quit prompt, the about screen and F10.
#include <gtest/gtest.h>

#include "app/main_menu.h"
#include "app/menu_items.h"
#include "shell_test_support.h"

namespace dotveil::testing {
namespace {

// Each test queues its keys up front and runs the whole program on them, until it ends or asks for
// a key that is not there. The hook on_request runs before each key is handed over, so what it
// sees is the result of the keys taken so far. The first request comes from the title, which takes
// the Enter queued in SetUp, and the last finds the queue empty. A run that uses up its keys
// therefore gives one more observation than it had keys. Two tests call the key functions
// directly, without a device.
constexpr int kNotOnMenu = -1;

class MenuKeysTest : public ShellTest {
 protected:
  // The data files must be in the folder before the program runs, because start-up reads them.
  void SetUp() override {
    WriteShellFiles(folder);
    host.QueueKey(Enter());  // past the title
  }
  // The highlighted selection each time the program asks for a key.
  std::vector<int> WatchHighlight() {
    // The hook refers to this local list, so the run has to take place inside this function.
    std::vector<int> seen;
    host.on_request = [this, &seen] { seen.push_back(Highlighted(screen())); };
    EXPECT_TRUE(RunUntilKeysRunOut());
    return seen;
  }
};

// Items 2, 4 and 6 are empty. Six steps down go 1, 3, 5, 7, 8 and stay on 8; six steps up go 7, 5,
// 3, 1, 0 and stay on 0. The leading kNotOnMenu is the title, where Highlighted gives -1 because
// the screen is not in the menu's mode.
TEST_F(MenuKeysTest, CursorWalkStepsOverTheEmptyItemsAndStopsAtTheEnds) {
  Queue({Down(), Down(), Down(), Down(), Down(), Down(), Up(), Up(), Up(), Up(), Up(), Up()});
  const std::vector<int> expected = {kNotOnMenu, 0, 1, 3, 5, 7, 8, 8, 7, 5, 3, 1, 0, 0};
  EXPECT_EQ(WatchHighlight(), expected);
}

TEST_F(MenuKeysTest, OtherKeysOnlyRedrawTheHighlightInPlace) {
  // 'P' has character code 80, which is also the PC scan code of cursor down. It must not move the
  // highlight, so the kind of key matters and not just its number.
  Queue({Down(), CharKey('x'), CharKey('h'), CharKey('P'), ScanKey(scan::kLeft),
         CharKey(key_char::kEscape)});
  const std::vector<int> expected = {kNotOnMenu, 0, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(WatchHighlight(), expected);
}

TEST(MenuSelection, CursorRules) {
  struct Step {
    int from;
    Key key;
    int to;
  };
  // Covers both cursor keys from each selectable item. Enter leaves the selection alone, and so
  // does the character 'H', whose code 72 is the scan code of cursor up.
  const Step steps[] = {{0, Up(), 0},    {1, Up(), 0},        {3, Up(), 1},   {5, Up(), 3},
                        {7, Up(), 5},    {8, Up(), 7},        {0, Down(), 1}, {1, Down(), 3},
                        {3, Down(), 5},  {5, Down(), 7},      {7, Down(), 8}, {8, Down(), 8},
                        {5, Enter(), 5}, {3, CharKey('H'), 3}};
  // Each step starts from its own item, so one wrong step does not upset those after it.
  for (const Step& step : steps)
    EXPECT_EQ(SelectionAfterKey(step.from, step.key), step.to) << step.from;
}

TEST_F(MenuKeysTest, ChangePatternThreeTimesCyclesThePreviewWithoutARedraw) {
  // Two steps down reach item 3, Change Pattern, and each Enter then moves on one kind: dots,
  // circles, squares and back to dots.
  Queue({Down(), Down(), Enter(), Enter(), Enter()});
  // A mark below the frame that only a full redraw would clear.
  constexpr int kMarkX = 5, kMarkY = 470, kMarkColour = 9;
  std::vector<int> preview, mark, highlight;
  host.on_request = [&] {
    if (screen().mode() != ScreenMode::Graphics640x480) return;
    // Plotted once, at the first request from the menu and before the pixel is read, so all six
    // readings can include it. At y 470 it lies in text row 30, two rows below the frame.
    if (preview.empty()) device.screen().PlotPixel(kMarkX, kMarkY, kMarkColour);
    // One pixel is enough to tell the kind, because each preview picture of the test data has a
    // single colour.
    preview.push_back(screen().ReadPixel(kPreviewLeft + 60, kPreviewTop + 40));
    mark.push_back(screen().ReadPixel(kMarkX, kMarkY));
    highlight.push_back(Highlighted(screen()));
  };
  EXPECT_TRUE(RunUntilKeysRunOut());
  const int dots = kPreviewColour[0], circles = kPreviewColour[1], squares = kPreviewColour[2];
  EXPECT_EQ(preview, (std::vector<int>{dots, dots, dots, circles, squares, dots}));
  EXPECT_EQ(mark, std::vector<int>(6, kMarkColour));
  EXPECT_EQ(highlight, (std::vector<int>{0, 1, 3, 3, 3, 3}));
}

TEST_F(MenuKeysTest, DrawRdsWithoutDataShowsTheMessageUntilAKey) {
  Queue({Down(), Down(), Down(), Enter(), CharKey('x')});
  const std::string message = "Need data to make a RDS.";
  int request = 0;
  // These show that the hook reached both requests; without them a run with fewer requests would
  // skip the checks and still pass.
  bool shown = false, erased = false;
  // Requests are counted from the title: 1 is the title, 2 to 5 are the menu on items 0, 1, 3 and
  // 5, 6 is the message after Enter, and 7 comes after 'x' has dismissed it.
  host.on_request = [&] {
    ++request;
    if (request == 6) {  // the message waits for its key
      EXPECT_EQ(RowText(screen(), 26).substr(7, message.size()), message);
      // The frame character in column 1 and six blanks come before the message, which starts in
      // column 8.
      EXPECT_EQ(RowText(screen(), 26).substr(0, 7), "\xB3      ");
      for (int column = 8; column < 8 + static_cast<int>(message.size()); ++column)
        EXPECT_EQ(screen().Cell(26, column).foreground, 15);
      EXPECT_EQ(Highlighted(screen()), kDrawRdsItem);
      shown = true;
    }
    if (request == 7) {  // back in the menu's key loop
      EXPECT_EQ(RowText(screen(), 26).substr(7, message.size()), std::string(message.size(), ' '));
      // The pixels are checked as well as the cells. Row 26 covers y 400 to 415, and the 24
      // characters from column 8 cover x 56 to 247.
      for (int y = 25 * 16; y < 26 * 16; ++y)
        for (int x = 7 * 8; x < (7 + static_cast<int>(message.size())) * 8; ++x)
          ASSERT_EQ(screen().ReadPixel(x, y), 0) << x << "," << y;
      EXPECT_EQ(Highlighted(screen()), kDrawRdsItem);
      // The refusal leaves colour 7 in force, and the Quit prompt depends on it in the next test.
      EXPECT_EQ(screen().text_foreground(), 7);
      EXPECT_EQ(RowText(screen(), 20).substr(41, 21), "Filename : Not Loaded");
      erased = true;
    }
  };
  EXPECT_TRUE(RunUntilKeysRunOut());
  EXPECT_TRUE(shown);
  EXPECT_TRUE(erased);
}

TEST_F(MenuKeysTest, QuitPromptAfterARefusalTakesTheColourLeftBehind) {
  // After the refused Draw RDS on item 5, two more steps down reach Quit on item 8 and Enter
  // brings up the prompt.
  Queue({Down(), Down(), Down(), Enter(), CharKey('x'), Down(), Down(), Enter()});
  EXPECT_TRUE(RunUntilKeysRunOut());  // the prompt waits for the answer
  EXPECT_EQ(RowText(screen(), 26).substr(12, 15), "Are you sure ? ");
  EXPECT_EQ(screen().Cell(26, 13).foreground, 7);
}

class QuitAnswerTest : public MenuKeysTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(QuitAnswerTest, AnswerStartingWithYEndsTheProgram) {
  // Five steps down from item 0 lead to item 8, Quit; the answer is then typed at the prompt and
  // closed with Enter.
  Queue({Down(), Down(), Down(), Down(), Down(), Enter()});
  host.QueueText(GetParam());
  host.QueueKey(Enter());
  EXPECT_FALSE(RunUntilKeysRunOut());
  EXPECT_EQ(end.reason, ProgramEnd::Reason::Quit);
  EXPECT_TRUE(ClearedLightGrey(screen()));
}

// Only the first character decides, in either case, so "Yes please" ends the program as "y" does.
INSTANTIATE_TEST_SUITE_P(Yes, QuitAnswerTest, ::testing::Values("y", "Y", "yes", "Yes please"));

struct CancelCase {
  std::string answer;
  std::string row_26_from_13;  // columns 13 to 40 after the answer
};

class QuitCancelTest : public MenuKeysTest, public ::testing::WithParamInterface<CancelCase> {};

// Here the run must still be going when the keys are used up, with the menu in place and the
// highlight on Quit.
TEST_P(QuitCancelTest, OtherAnswersBlankTheRowAndGoOn) {
  Queue({Down(), Down(), Down(), Down(), Down(), Enter()});
  host.QueueText(GetParam().answer);
  host.QueueKey(Enter());
  std::vector<int> highlight;
  std::string prompt;
  host.on_request = [&] {
    highlight.push_back(Highlighted(screen()));
    // Row 26 exists only in the 30-row mode, so other screens are left before it is read.
    if (screen().mode() != ScreenMode::Graphics640x480) return;
    // Keeps the first sight of the prompt, because by the end of the run it has been blanked.
    if (prompt.empty() && screen().CellCharacter(26, 13) == 'A')
      prompt = RowText(screen(), 26).substr(12, 15);
  };
  EXPECT_TRUE(RunUntilKeysRunOut());
  EXPECT_EQ(prompt, "Are you sure ? ");
  EXPECT_EQ(RowText(screen(), 26).substr(12, 28), GetParam().row_26_from_13);
  EXPECT_EQ(RowText(screen(), 26).substr(0, 12), "\xB3" + std::string(11, ' '));
  EXPECT_EQ(highlight.back(), kQuitItem);
  EXPECT_EQ(screen().mode(), ScreenMode::Graphics640x480);
}

// The prompt fills columns 13 to 27 and the answer starts in column 28. Blanking covers columns 13
// to 28, so a single "n" disappears, but "no thanks" leaves "o thanks" in columns 29 to 36. The
// last character is the frame in column 40.
INSTANTIATE_TEST_SUITE_P(
    NoOrEmpty, QuitCancelTest,
    ::testing::Values(CancelCase{"n", std::string(27, ' ') + "\xB3"},
                      CancelCase{"", std::string(27, ' ') + "\xB3"},
                      CancelCase{"no thanks",
                                 std::string(16, ' ') + "o thanks" + std::string(3, ' ') + "\xB3"}),
    [](const auto& test_info) {
      // Names are picked by position, since an empty answer or one with a blank cannot be part of
      // a test name.
      return test_info.index == 0 ? "n" : test_info.index == 1 ? "empty" : "long";
    });

TEST_F(MenuKeysTest, AboutScreenAndBackToAFullRedraw) {
  // Four steps down reach item 7, About; Enter opens it, and the last Down is the key that leaves
  // it.
  Queue({Down(), Down(), Down(), Down(), Enter(), Down()});
  bool about_seen = false;
  host.on_request = [&] {
    if (screen().mode() != ScreenMode::Text80x25) return;
    about_seen = true;
    struct Row {
      int row;
      int column;
      int colour;
      std::string text;
    };
    const std::string indent(21, ' ');
    const Row rows[] = {{2, 32, 12, "--- Dotveil ---"},
                        {4, 37, 7, "v2.3"},
                        {7, 28, 15, "Made by the Dotveil developers"},
                        {12, 1, 7, "With thanks to ...."},
                        {14, 1, 15, indent + "the users who tested it"},
                        {15, 1, 7, indent + "everyone who sent a depth map"},
                        {16, 1, 7, indent + "etc,"},
                        {17, 1, 7, indent + "etc..."},
                        {23, 1, 7, "Press any key to continue..."}};
    // Starts from a blank screen and lays the texts over it, so anything else on the 25 rows fails
    // the comparison.
    std::vector<std::string> expected(25, std::string(80, ' '));
    for (const Row& r : rows) {
      expected[r.row - 1].replace(r.column - 1, r.text.size(), r.text);
      for (int c = r.column; c < r.column + static_cast<int>(r.text.size()); ++c)
        if (r.text[c - r.column] != ' ') {
          // Blanks are left out because their foreground colour cannot be seen.
          EXPECT_EQ(screen().Cell(r.row, c).foreground, r.colour);
        }
    }
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowText(screen(), row), expected[row - 1]) << row;
  };
  EXPECT_TRUE(RunUntilKeysRunOut());
  EXPECT_TRUE(about_seen);
  // The key that left the about screen was taken by it; the menu is new, its highlight first.
  EXPECT_EQ(screen().mode(), ScreenMode::Graphics640x480);
  // Had the menu received that Down as well, the highlight would be on 1.
  EXPECT_EQ(Highlighted(screen()), 0);
  EXPECT_EQ(RowText(screen(), 3).substr(14, 10), "Main  Menu");
}

TEST_F(MenuKeysTest, F10InTheMenuQuits) {
  // F10 ends the run at once, without the question that the Quit item asks, and the second Down
  // stays in the queue.
  Queue({Down(), F10(), Down()});
  EXPECT_FALSE(RunUntilKeysRunOut());
  EXPECT_EQ(end.reason, ProgramEnd::Reason::Quit);
  EXPECT_TRUE(ClearedLightGrey(screen()));
  EXPECT_EQ(host.keys_left(), 1u);  // nothing after F10 was read
}

// The code is used without any range check: 'a' is 97 and gives 49, and a cursor key counts as
// character 0 and gives -48.
TEST(RenderModeKey, FirstCharacterCodeMinus48) {
  EXPECT_EQ(RenderModeOfKey(CharKey('1')), 1);
  EXPECT_EQ(RenderModeOfKey(CharKey('0')), 0);
  EXPECT_EQ(RenderModeOfKey(CharKey('9')), 9);
  EXPECT_EQ(RenderModeOfKey(CharKey('a')), 49);  // not turned to upper case
  EXPECT_EQ(RenderModeOfKey(CharKey('A')), 17);
  EXPECT_EQ(RenderModeOfKey(Up()), -48);
  // Character codes above 127 count as unsigned: 0xE1 is 225 and gives 177, where a signed char
  // would give -79.
  EXPECT_EQ(RenderModeOfKey(CharKey(static_cast<char>(0xE1))), 0xE1 - 48);
}

}  // namespace
}  // namespace dotveil::testing
