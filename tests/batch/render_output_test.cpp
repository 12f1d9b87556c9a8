// dotveil-render's pictures against the program's own drawing: for the same clock, pattern,
// rendering and palette, the PNG holds exactly the screen that Draw RDS and the viewer's keys
// leave, and the same clock always gives the same file.
#include <gtest/gtest.h>

#include "batch/batch_fixture.h"
#include "pictures/png_fixture.h"
#include "pattern/pattern_generators.h"
#include "render/stereogram_renderer.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace dotveil::testing {
namespace {

// A palette file of the given data bytes: levels 3 k + channel for entry k where they fit.
std::vector<std::uint8_t> PaletteFile(std::size_t data_bytes) {
  std::vector<std::uint8_t> bytes = {0xFD, 0, 0, 0, 0, static_cast<std::uint8_t>(data_bytes), 0};
  for (std::size_t i = 0; i < data_bytes; ++i)
    bytes.push_back(i % 2 ? 0 : static_cast<std::uint8_t>((i / 2) % 16 * 3 + i / 32));
  return bytes;
}

// The screen as the program leaves it: the pattern generated at the clock's time, DrawStereogram
// over the data set DOME, the viewer's keys, then E.
FrameCopy ProgramScreen(const std::filesystem::path& folder, std::int16_t kind,
                            std::int16_t render_mode, const std::string& viewer_keys,
                            int hundredths) {
  TestHost host;
  host.SetClock(hundredths);
  Device device(host, folder);
  device.SetScreenMode(ScreenMode::Graphics640x480);
  PaletteTable table;
  BuildPattern(device, table, kind);
  AppState state;
  state.render_mode = render_mode;
  state.data_set.plane_names[0] = "DOME.d1";
  state.data_set.plane_names[1] = "DOME.d2";
  host.QueueText(viewer_keys);
  host.QueueKey("E");
  DrawStereogram(device, state, table);
  const Frame frame = device.screen().CurrentFrame();
  return {frame.width_px,
          frame.height_px,
          {frame.pixels.begin(), frame.pixels.end()},
          {frame.palette.begin(), frame.palette.end()}};
}

struct OutputCase {
  const char* name;
  std::vector<std::string> options;
  std::int16_t kind;
  std::int16_t render_mode;
  std::string viewer_keys;  // Enter as \r
  int hundredths;
};

class RenderOutputTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(RenderOutputTest, PictureIsTheScreenTheProgramDraws) {
  const OutputCase& c = GetParam();
  TempFolder folder;
  WriteDomeDataSet(folder.path(), "DOME");
  folder.Write("LIGHTS.PAL", PaletteFile(96));
  folder.Write("REDS.PAL", PaletteFile(32));  // reds only: the rest keep scheme 1's levels

  std::vector<std::string> arguments = {(folder / "DOME.RDS").string(), "-o",
                                        (folder / "out.png").string()};
  for (const std::string& option : c.options)
    arguments.push_back(option.ends_with(".PAL") ? (folder / option).string() : option);
  const CliResult result = RunCli(arguments);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");  // one input: no progress line

  ExpectPictureIsScreen(folder / "out.png", ProgramScreen(folder.path(), c.kind, c.render_mode,
                                                          c.viewer_keys, c.hundredths));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, RenderOutputTest,
    ::testing::Values(
        OutputCase{"defaults_dots_full", {"--clock", "12:34:56.78"}, 1, 1, "", 4529678},
        OutputCase{"circles_preview_random",
                   {"--pattern", "circles", "--mode", "preview", "--palette", "2", "--clock",
                    "00:00:00.00"},
                   2,
                   0,
                   "2",
                   0},
        OutputCase{"squares_full_grey",
                   {"--pattern=squares", "--mode=full", "--palette=3", "--clock=23:59:59.99"},
                   3,
                   1,
                   "3",
                   8639999},
        OutputCase{"dots_preview_palette_file",
                   {"--mode", "preview", "--palette", "LIGHTS.PAL", "--clock", "08:15:00.50"},
                   1,
                   0,
                   "LLIGHTS.PAL\r",
                   2970050},
        OutputCase{"circles_full_short_palette_file",
                   {"--pattern", "circles", "--palette", "REDS.PAL", "--clock", "18:00:07.00"},
                   2,
                   1,
                   "LREDS.PAL\r",
                   6480700}),
    [](const ::testing::TestParamInfo<OutputCase>& param_info) {
      return std::string(param_info.param.name);
    });

TEST(RenderOutputTest, SameClockGivesTheSameFileAndAnotherClockAnotherPattern) {
  TempFolder folder;
  WriteDomeDataSet(folder.path(), "DOME");
  const std::string input = (folder / "DOME.RDS").string();
  for (const auto& [name, clock] :
       {std::pair{"a.png", "10:00:00.00"}, std::pair{"b.png", "10:00:00.00"},
        std::pair{"c.png", "10:00:01.00"}})
    ASSERT_EQ(RunCli({input, "-o", (folder / name).string(), "--clock", clock}).status, 0);
  EXPECT_EQ(folder.Read("a.png"), folder.Read("b.png"));
  EXPECT_NE(ReadPngPicture(folder / "a.png").bytes, ReadPngPicture(folder / "c.png").bytes);
}

}  // namespace
}  // namespace dotveil::testing
