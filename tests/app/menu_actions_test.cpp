// The menu's actions that reach into the other parts of the program: loading a data set shows it
// in the status panel, and Draw RDS with a data set takes the render-mode key, generates the
// current pattern, draws, and shows the drawing time afterwards.
#include <gtest/gtest.h>

#include "app/main_menu.h"
#include "app/program_context.h"
#include "app/start_up.h"
#include "shell_test_support.h"

namespace dotveil::testing {
namespace {

// A plane file of 64000 zero bytes: a depth picture that leaves the pattern as it is.
std::vector<std::uint8_t> FlatPlane() { return MemoryImage(std::vector<std::uint8_t>(64000, 0)); }

class MenuActionsTest : public ShellTest {
 protected:
  void SetUp() override {
    WriteShellFiles(folder);
    folder.Write("DEMO.RDS", "A demo\r\nDEMO.d1\r\nDEMO.d2\r\nDEMO.d3\r\nDEMO.d4\r\n");
    folder.Write("DEMO.d1", FlatPlane());
    folder.Write("DEMO.d2", FlatPlane());
    host.QueueKey(Enter());  // past the title
  }
  // Start-up, with DEMO.RDS made current as a load would leave it; then the menu until the keys
  // run out.
  void RunMenuWithDemo(ProgramContext& context) {
    PrepareProgram(context);
    context.state.data_set = {"DEMO.RDS", "A demo", {"DEMO.d1", "DEMO.d2", "DEMO.d3", "DEMO.d4"}};
    EXPECT_THROW(RunMainMenu(context), OutOfKeys);
  }
};

TEST_F(MenuActionsTest, LoadedDataSetShowsInTheStatusPanel) {
  Queue({Down(), Enter()});  // Load a RDS Data File
  Queue({Enter()});          // the first (only) data set of the list
  Queue({Enter()});          // no picture
  std::vector<int> highlight;
  host.on_request = [&] { highlight.push_back(Highlighted(screen())); };
  EXPECT_TRUE(RunUntilKeysRunOut());
  EXPECT_EQ(RowText(screen(), 20).substr(41, 19), "Filename : DEMO.RDS");
  EXPECT_EQ(RowText(screen(), 22).substr(41, 7), "A demo ");
  EXPECT_EQ(highlight.back(), 0);  // a full redraw puts the highlight back on the first item
}

struct RenderKeyCase {
  Key key;
  std::int16_t render_mode;
};

class DrawRdsTest : public MenuActionsTest, public ::testing::WithParamInterface<RenderKeyCase> {};

TEST_P(DrawRdsTest, KeyAfterDrawRdsSetsTheRenderModeAndTheStereogramIsDrawn) {
  Queue({Down(), Down(), Down(), Enter(), GetParam().key});
  ProgramContext context(device);
  bool in_viewer = false;
  host.on_request = [&] {
    if (host.bells() != 1 || in_viewer) return;
    in_viewer = true;  // the bell rang after the drawing; the viewer waits for its key
    EXPECT_EQ(context.state.render_mode, GetParam().render_mode);
    EXPECT_EQ(screen().mode(), ScreenMode::Graphics640x480);
    for (int y = 0; y < 480; y += 3)
      for (int x = 80; x < 640; x += 5)
        ASSERT_EQ(screen().ReadPixel(x, y), screen().ReadPixel(x % 80, y)) << x << "," << y;
    for (int y = 0; y < 480; y += 3)
      for (int x = 0; x < 80; ++x) {
        const int colour = screen().ReadPixel(x, y);
        ASSERT_TRUE(colour >= 1 && colour <= 13) << x << "," << y;  // dots cover every pixel
      }
  };
  RunMenuWithDemo(context);
  EXPECT_TRUE(in_viewer);
}

INSTANTIATE_TEST_SUITE_P(Keys, DrawRdsTest,
                         ::testing::Values(RenderKeyCase{CharKey('1'), 1},
                                           RenderKeyCase{CharKey('0'), 0},
                                           RenderKeyCase{CharKey('a'), 49},
                                           RenderKeyCase{Up(), -48}));

TEST_F(MenuActionsTest, DrawingTimeShowsInTheMenuAfterTheViewer) {
  // Each clock reading 65 seconds after the one before: the drawing takes 1 minute 5 seconds.
  host.SetClock(0, 6500);
  Queue({Down(), Down(), Down(), Enter(), CharKey('1'), CharKey('E')});
  ProgramContext context(device);
  RunMenuWithDemo(context);
  EXPECT_EQ(context.state.drawing_time.minutes, 1);
  EXPECT_EQ(context.state.drawing_time.seconds, 5);
  EXPECT_EQ(RowText(screen(), 23).substr(41, 33), std::string(25, ' ') + " 1 : 5  ");
  EXPECT_EQ(RowText(screen(), 20).substr(41, 19), "Filename : DEMO.RDS");
  EXPECT_EQ(Highlighted(screen()), 0);
}

TEST_F(MenuActionsTest, DrawRdsGeneratesTheKindChosenInTheMenu) {
  // Change Pattern once (circles), then Draw RDS: circles leave uncovered pixels black, which
  // the dot pattern never does.
  Queue({Down(), Down(), Enter(), Down(), Enter(), CharKey('7')});
  ProgramContext context(device);
  bool drawn = false;
  host.on_request = [&] {
    if (host.bells() != 1 || drawn) return;
    drawn = true;
    EXPECT_EQ(context.state.pattern_kind, 2);
    int black = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) black += screen().ReadPixel(x, y) == 0;
    EXPECT_GT(black, 0);
  };
  RunMenuWithDemo(context);
  EXPECT_TRUE(drawn);
}

}  // namespace
}  // namespace dotveil::testing
