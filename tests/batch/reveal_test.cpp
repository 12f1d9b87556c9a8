// dotveil-render --reveal on stereograms another tool drew: Netpbm's pamstereogram, run at test
// time on maps the test makes (a sphere, a 16-bit ramp, hidden text), in black and white and in
// colour, wall-eyed and cross-eyed. The revealed picture must give the map back: its grey levels
// follow the map's depth closely wherever a separation is found, and one is found nearly
// everywhere a point can be seen by both eyes.
#include <gtest/gtest.h>
#include <png.h>

#include <functional>

#include "batch/batch_fixture.h"
#include "batch/peer_stereograms.h"
#include "pictures/png_fixture.h"
#include "linked/depth_reveal.h"
#include "pictures/png_picture.h"
#include "support/temp_folder.h"

namespace dotveil::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kWidthPx = 640;
constexpr int kHeightPx = 400;
// Columns this close to either edge hold no point seen by both eyes at the default geometry
// (half the far plane's separation, with a window's width to spare).
constexpr int kEdgePx = 72;
constexpr double kMinCorrelation = 0.95;
// Below one: where a nearer surface hides a point from one eye (the rims of a pit, the sides of
// raised letters) no separation is to be found.
constexpr double kMinFoundShare = 0.85;

struct PeerCase {
  const char* name;
  std::function<GreyMap()> map;
  std::string peer_options;
  std::vector<std::string> reveal_options;
  double min_found_share;  // of the pixels away from the edges
};

void PrintTo(const PeerCase& c, std::ostream* os) { *os << c.name; }

class RevealPeerTest : public ::testing::TestWithParam<PeerCase> {};

TEST_P(RevealPeerTest, RevealedDepthFollowsTheMap) {
  const PeerCase& c = GetParam();
  TempFolder folder;
  const GreyMap map = c.map();
  WritePgm(folder / "map.pgm", map);
  ASSERT_TRUE(DrawWithPamstereogram(folder / "map.pgm", c.peer_options + " -randomseed 7",
                                    folder / "peer.png"))
      << "pamstereogram and pamtopng (Debian's netpbm) are needed";

  std::vector<std::string> arguments{"--reveal", (folder / "peer.png").string(), "-o",
                                     (folder / "depth.png").string()};
  arguments.insert(arguments.end(), c.reveal_options.begin(), c.reveal_options.end());
  const CliResult result = RunCli(arguments);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("none found at"), std::string::npos) << result.out;

  const PngPicture revealed = ReadPngPicture(folder / "depth.png");
  ASSERT_EQ(revealed.colours, PngColours::Grey);
  ASSERT_EQ(revealed.width_px, map.width_px);
  ASSERT_EQ(revealed.height_px, map.height_px);
  std::vector<double> found_depth;
  std::vector<double> map_depth;
  int judged = 0;
  for (int y = 0; y < map.height_px; ++y)
    for (int x = kEdgePx; x < map.width_px - kEdgePx; ++x) {
      ++judged;
      const int grey = revealed.Sample(x, y, 0);
      if (grey == kRevealedNoneGrey) continue;
      found_depth.push_back(grey);
      map_depth.push_back(map.DepthAt(x, y));
    }
  const double found_share = static_cast<double>(found_depth.size()) / judged;
  EXPECT_GE(found_share, c.min_found_share);
  const double correlation = Correlation(found_depth, map_depth);
  EXPECT_GE(correlation, kMinCorrelation);
}

GreyMap Sphere() { return SphereMap(kWidthPx, kHeightPx); }
GreyMap Ramp() { return RampMap16(kWidthPx, kHeightPx); }
GreyMap Text() { return TextMap("HELLO 3D", kWidthPx, kHeightPx); }

INSTANTIATE_TEST_SUITE_P(
    Cases, RevealPeerTest,
    ::testing::Values(
        PeerCase{"sphere_colour", Sphere, "-color", {}, kMinFoundShare},
        PeerCase{"sphere_black_and_white", Sphere, "-blackandwhite", {}, kMinFoundShare},
        PeerCase{"ramp16_colour", Ramp, "-color", {}, kMinFoundShare},
        PeerCase{"ramp16_grey", Ramp, "-grayscale", {}, kMinFoundShare},
        PeerCase{"text_colour", Text, "-color", {}, kMinFoundShare},
        PeerCase{"text_black_and_white", Text, "-blackandwhite", {}, kMinFoundShare},
        PeerCase{
            "sphere_cross_eyed", Sphere, "-color -crosseyed", {"--cross-eyed"}, kMinFoundShare},
        PeerCase{"text_cross_eyed", Text, "-color -crosseyed", {"--cross-eyed"}, kMinFoundShare}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(RevealTest, IntoAFolderTakesTheStereogramsName) {
  TempFolder folder;
  WritePgm(folder / "map.pgm", Sphere());
  ASSERT_TRUE(
      DrawWithPamstereogram(folder / "map.pgm", "-color -randomseed 3", folder / "ball.png"));
  const CliResult result =
      RunCli({"--reveal", (folder / "ball.png").string(), "-o", (folder / "out/").string(),
              "--dpi", "100"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadPngPicture(folder / "out" / "ball.png").colours, PngColours::Grey);
  EXPECT_EQ(result.out.rfind((folder / "ball.png").string() + " -> " +
                                 (folder / "out" / "ball.png").string() +
                                 ": separations 87 to 138 pixels tried, none found at ",
                             0),
            0u)
      << result.out;
}

// The output's name may hold escape sequences: the picture takes the name as given, and the
// result line tells of it escaped, as standard error would.
TEST(RevealTest, TheResultLineEscapesControlCharactersOfTheNames) {
  TempFolder folder;
  WritePgm(folder / "map.pgm", Sphere());
  ASSERT_TRUE(
      DrawWithPamstereogram(folder / "map.pgm", "-color -randomseed 3", folder / "ball\x07.png"));
  const fs::path output = folder / "depth\x1B[31m.png";
  const CliResult result =
      RunCli({"--reveal", (folder / "ball\x07.png").string(), "-o", output.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(fs::is_regular_file(output));
  EXPECT_EQ(result.out.find('\x1B'), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find('\x07'), std::string::npos) << result.out;
  EXPECT_EQ(result.out.rfind((folder / "ball\\x07.png").string() + " -> " +
                                 (folder / "depth\\x1B[31m.png").string() + ": separations ",
                             0),
            0u)
      << result.out;
}

// The classic drawing repeats every 80 pixels less the depth: nothing of it lies in the linked
// geometry's range, so the classic drawing's separations are tried and its depth levels shown.
TEST(RevealTest, APictureOfTheClassicDrawingShowsItsDepthLevels) {
  TempFolder folder;
  // Level 15 in a square in the middle of the 320 x 200 depth picture, 0 around it: on the
  // screen, columns 240 to 399 and rows of about 144 to 335.
  WritePng(folder / "square.png",
           {320, 200, PNG_COLOR_TYPE_GRAY, 8, false, 0,
            [](int x, int y, int) { return x >= 120 && x < 200 && y >= 60 && y < 140 ? 255 : 0; }});
  ASSERT_EQ(RunCli({(folder / "square.png").string(), "-o", (folder / "classic.png").string(),
                    "--clock", "12:00:00.00"})
                .status,
            0);
  const CliResult result = RunCli(
      {"--reveal", (folder / "classic.png").string(), "-o", (folder / "depth.png").string()});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find(": separations of the classic drawing, 65 to 80 pixels, tried, none "
                            "found at "),
            std::string::npos)
      << result.out;

  const PngPicture revealed = ReadPngPicture(folder / "depth.png");
  ASSERT_EQ(revealed.width_px, 640);
  ASSERT_EQ(revealed.height_px, 480);
  // The square shows up to a strip to the right of where it was drawn; (360, 200) lies in it
  // wherever it shows, the other points far from it. The last 40 columns hold no pair.
  EXPECT_EQ(revealed.Sample(360, 200, 0), kRevealedNearGrey);
  for (const auto& [x, y] : {std::pair{560, 60}, std::pair{200, 420}, std::pair{560, 240}})
    EXPECT_EQ(revealed.Sample(x, y, 0), kRevealedFarGrey) << x << ", " << y;
  int found = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 80; x < 600; ++x) found += revealed.Sample(x, y, 0) != kRevealedNoneGrey;
  EXPECT_GE(found, 0.85 * 520 * 480);
}

struct UnreadableCase {
  const char* name;
  std::string content;  // of the stereogram file; none when empty
  std::string reason;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class RevealUnreadableTest : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(RevealUnreadableTest, FailsWithTheReasonAndWritesNothing) {
  TempFolder folder;
  const fs::path stereogram = folder / "in.png";
  if (!GetParam().content.empty()) folder.Write("in.png", GetParam().content);
  const CliResult result =
      RunCli({"--reveal", stereogram.string(), "-o", (folder / "d.png").string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "dotveil-render: " + stereogram.string() + ": " + GetParam().reason + "\n");
  EXPECT_FALSE(folder.Exists("d.png"));
}

INSTANTIATE_TEST_SUITE_P(Cases, RevealUnreadableTest,
                         ::testing::Values(UnreadableCase{"missing", "", "no such file"},
                                           UnreadableCase{"not_a_png", "P5 2 2 255\n....",
                                                          "not a PNG file"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(RevealTest, APictureBeyondTheLargestIsRefusedUndecoded) {
  TempFolder folder;
  // One pixel row more than 36 million pixels hold; black, so the file stays small.
  WritePng(folder / "huge.png",
           {6000, 6001, PNG_COLOR_TYPE_GRAY, 1, false, 0, [](int, int, int) { return 0; }});
  const CliResult result =
      RunCli({"--reveal", (folder / "huge.png").string(), "-o", (folder / "d.png").string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "dotveil-render: " + (folder / "huge.png").string() +
                            ": the picture is too large to reveal (6000 x 6001 pixels; at most "
                            "36 million)\n");
  EXPECT_FALSE(folder.Exists("d.png"));
}

}  // namespace
}  // namespace dotveil::testing
