// dotveil-render's animations and stereo views end to end: the frames, their size and rate in
// every format, maps of other sizes scaled to the first, the near shape's sign in the stereo
// views, and the bad inputs that end with one line and status 1, leaving nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../batch/batch_fixture.h"
#include "../pictures/png_fixture.h"
#include "animation/frame_sink.h"
#include "motion_fixture.h"
#include "pictures/texture_input.h"
#include "sirds/stereo_geometry.h"
#include "support/temp_folder.h"

namespace dotveil {
namespace {

// The first list is taken by value, so the caller's own stays as it was and a temporary can be
// passed directly.
std::vector<std::string> With(std::vector<std::string> front,
                              const std::vector<std::string>& back) {
  front.insert(front.end(), back.begin(), back.end());
  return front;
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted to let two listings be
  // compared with ==.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AnimateCommandTest, EveryFormatHoldsTheFramesAskedAtTheirSizeAndRate) {
  const testing::TempFolder folder;
  const std::vector<std::string> maps = testing::WriteMovingDiscMaps(folder.path(), 3);
  for (const char* name : {"out.webp", "out.gif", "out.webm", "out.mp4", "out.mkv"}) {
    SCOPED_TRACE(name);
    const std::string output = (folder / name).string();
    const testing::CliResult result =
        testing::RunCli(With({"--animate", "--fps", "10", "--seed", "7", "-o", output}, maps));
    ASSERT_EQ(result.status, kExitAllMade) << result.err;
    // The rate must be the one given to --fps, since WebP and GIF frames are counted from their
    // durations: a wrong rate would give another number of frames.
    const std::vector<RgbFrame> frames = testing::ShownFrames(output, 10);
    ASSERT_EQ(frames.size(), 3u);
    for (const RgbFrame& frame : frames) {
      EXPECT_EQ(frame.width_px, testing::kMapWidthPx);
      EXPECT_EQ(frame.height_px, testing::kMapHeightPx);
    }
    // WebP and GIF store durations and no rate, so this check is for the video files. It relies on
    // the enum placing the video formats from kWebm on.
    if (AnimationFormatFor(output) >= AnimationFormat::kWebm) {
      EXPECT_EQ(testing::DecodeVideo(output).rate, (FrameRate{10, 1}));
    }
  }
}

TEST(AnimateCommandTest, MapsOfOtherSizesAreScaledToTheFirst) {
  const testing::TempFolder folder;
  // The second call starts at frame 1 and so writes disc_1.png, twice as wide as the first map and
  // 100 pixels high. If both calls started at the same frame, the second would overwrite the
  // first's file.
  const std::vector<std::string> maps =
      With(testing::WriteMovingDiscMaps(folder.path(), 1),
           testing::WriteMovingDiscMaps(folder.path(), 1, 1, 2 * testing::kMapWidthPx, 100));
  const std::string output = (folder / "scaled.gif").string();
  const testing::CliResult result = testing::RunCli(With({"--animate", "-o", output}, maps));
  ASSERT_EQ(result.status, kExitAllMade) << result.err;
  // No --fps is given above, so the frames are counted at 12 a second, the rate expected when none
  // is asked for.
  const std::vector<RgbFrame> frames = testing::ShownFrames(output, 12);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1].width_px, testing::kMapWidthPx);
  EXPECT_EQ(frames[1].height_px, testing::kMapHeightPx);
}

TEST(AnimateCommandTest, BadInputsEndWithOneLineAndLeaveNothingBehind) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;  // after the output's -o
    // In the cases below, 1 goes with an output extension, map or video that cannot be used, and 2
    // with options that do not fit together.
    int status;
    const char* said;
  };
  const testing::TempFolder folder;
  const std::vector<std::string> maps = testing::WriteMovingDiscMaps(folder.path(), 2);
  // The file exists under a video's name, so this case fails on its content and not on its
  // absence.
  folder.Write("noise.mp4", "these bytes are no video");
  const std::string missing = (folder / "missing.png").string();
  const std::string noise = (folder / "noise.mp4").string();
  const std::vector<Case> cases = {
      {"unknown extension",
       {"-o", (folder / "out.avi").string(), "--animate", maps[0]},
       1,
       "ends in one of .webp, .gif, .webm, .mp4, .mkv"},
      {"unreadable video",
       {"-o", (folder / "out.webp").string(), "--animate", noise},
       1,
       "cannot read"},
      {"a map missing after the first",
       {"-o", (folder / "out.webp").string(), "--animate", maps[0], missing},
       1,
       "missing.png"},
      {"a missing texture video",
       {"-o", (folder / "out.webp").string(), "--animate", maps[0], "--texture",
        (folder / "none.webm").string()},
       1,
       "none.webm"},
      {"turn without frames",
       {"-o", (folder / "out.webp").string(), "--turn", "90", maps[0]},
       2,
       "--turn needs --frames N"},
      {"unknown stereo view",
       {"-o", (folder / "out.png").string(), "--stereo", "lenticular", "--picture", maps[1],
        maps[0]},
       2,
       "give side-by-side, anaglyph or wiggle"},
      {"a folder as output",
       {"-o", folder.path().string() + "/", "--animate", maps[0]},
       2,
       "make one file"},
  };
  // Listed after the maps and noise.mp4 are written, so these belong to the expected state. The
  // same listing is compared after each case, which shows up a partial output or a temporary file.
  const std::vector<std::string> before = FolderNames(folder.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::CliResult result = testing::RunCli(c.arguments);
    EXPECT_EQ(result.status, c.status);
    // The message need only contain the text, so its wording around the file name or the option
    // may change.
    EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
    // One newline in all means one complete line: a second message or a missing line end fails
    // here.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(FolderNames(folder.path()), before);
  }
}

TEST(AnimateCommandTest, StereoViewsMoveANearShapeRightInTheLeftView) {
  // A picture whose columns all differ, over a map with a near band in its middle.
  const testing::TempFolder folder;
  // The width stays under 256 so that a column number fits in one 8-bit channel.
  constexpr int kWidth = 200, kHeight = 40, kBandLeft = 80, kBandRight = 120;
  // Red is the column itself, so the red value read from a view tells which column of the photo
  // the pixel came from. The other channels stay in range too: green reaches 39 * 6 = 234.
  testing::WritePng(folder / "photo.png",
                    {kWidth, kHeight, 2, 8, false, 256, [](int x, int y, int c) {
                       return c == 0 ? x : c == 1 ? y * 6 : 255 - x;
                     }});
  // Level 255 is the nearest depth, 1.0, and 0 the far plane, which is why the separation is taken
  // at 1.0 below.
  testing::WritePng(folder / "band.png", {kWidth, kHeight, 0, 8, false, 256, [](int x, int, int) {
                                            return x >= kBandLeft && x < kBandRight ? 255 : 0;
                                          }});
  const std::string output = (folder / "pair.png").string();
  // Crossing swaps the two halves of the pair and leaves each eye's view as it is, so the same
  // expectations hold with the offsets exchanged. The second round overwrites the first's output.
  for (const bool crossed : {false, true}) {
    SCOPED_TRACE(crossed);
    std::vector<std::string> arguments = {
        (folder / "band.png").string(),  "--stereo", "side-by-side", "--picture",
        (folder / "photo.png").string(), "-o",       output};
    if (crossed) arguments.push_back("--cross-eyed");
    const testing::CliResult result = testing::RunCli(arguments);
    ASSERT_EQ(result.status, kExitAllMade) << result.err;
    const RgbPicture pair = ReadTexture(output);
    ASSERT_EQ(pair.width_px, 2 * kWidth);
    const StereoGeometry geometry = StereoGeometry::FromInches(
        kDefaultDpi, kDefaultEyeSeparationInches, kDefaultDepthOfField, false);
    // How much closer together the two eyes' points lie at the near depth than at the far plane,
    // in pixels. The two views share this shift between them.
    const int d = geometry.FarSeparation() - geometry.Separation(1.0);
    // With d of at least 2 both halves of the shift are at least one pixel, so neither view can
    // pass by standing still.
    ASSERT_GT(d, 1);
    const int x = (kBandLeft + kBandRight) / 2;
    // The left view's (on the left unless crossed) near point came from d / 2 further left.
    const int left_view = crossed ? kWidth : 0, right_view = crossed ? 0 : kWidth;
    // An odd shift gives its extra pixel to the left view. With d = 5 and x = 100, the left view
    // shows column 97 and the right view column 102.
    EXPECT_EQ(pair.at(left_view + x, 10).red, x - (d + 1) / 2);
    EXPECT_EQ(pair.at(right_view + x, 10).red, x + d / 2);
    // The far plane stays put.
    EXPECT_EQ(pair.at(left_view + 10, 10).red, 10);
  }
}

}  // namespace
}  // namespace dotveil
