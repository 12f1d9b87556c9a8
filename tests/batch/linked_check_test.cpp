// --verify and --check of linked stereograms: pictures drawn by --method sirds, of maps of any
// size and bit depth, hidden text, crossed eyes and guides, tell that their shape shows, with the
// tolerance in pixels of separation; a flat map ends with status 3 under --verify; --check
// judges a picture by the geometry it is given, so the wrong geometry fails it, and it reads
// pamstereogram's pictures too.
#include <gtest/gtest.h>
#include <png.h>

#include <regex>

#include "batch/batch_fixture.h"
#include "batch/peer_stereograms.h"
#include "pictures/png_fixture.h"
#include "support/temp_folder.h"

namespace dotveil::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kWidthPx = 640;
constexpr int kHeightPx = 400;
// Below this share of recovered points the drawing or the decoder has gone wrong: a linked
// picture of a smooth map gives back nearly every point both eyes see. The shape's own points
// hold all of a hemisphere's steep rim, where separations change from pixel to pixel, so a
// little less of them is required.
constexpr double kMinRecoveredPercent = 95.0;
constexpr double kMinShapeRecoveredPercent = 90.0;

void WriteMapPng(const fs::path& path, const GreyMap& map) {
  WritePng(path, {map.width_px, map.height_px, PNG_COLOR_TYPE_GRAY, map.max_level > 255 ? 16 : 8,
                  false, 0, [&](int x, int y, int) {
                    return map.levels[static_cast<std::size_t>(y) * map.width_px + x];
                  }});
}

// The line's two percentages, and whether it says the shape shows; fails the test when the line
// is not of that kind.
struct CheckLine {
  double recovered = 0.0;
  double shape = 0.0;
  bool shows = false;
};

CheckLine ParseLinkedLine(const std::string& line, const std::string& name) {
  static const std::regex pattern(
      "(.*): ([0-9.]+)% of depth points recovered within 1 pixel of separation \\(([0-9.]+)% of "
      "the shape\\) — the shape (will show|will not show clearly)\n");
  std::smatch match;
  EXPECT_TRUE(std::regex_match(line, match, pattern)) << line;
  if (match.empty()) return {};
  EXPECT_EQ(match[1].str(), name);
  return {std::stod(match[2].str()), std::stod(match[3].str()), match[4].str() == "will show"};
}

struct VerifyCase {
  const char* name;
  std::function<GreyMap()> map;  // none: the hidden text
  std::vector<std::string> options;
};

void PrintTo(const VerifyCase& c, std::ostream* os) { *os << c.name; }

class LinkedVerifyTest : public ::testing::TestWithParam<VerifyCase> {};

TEST_P(LinkedVerifyTest, TheShapeShows) {
  const VerifyCase& c = GetParam();
  TempFolder folder;
  std::vector<std::string> arguments{
      "-o", (folder / "out.png").string(), "--method", "sirds", "--seed", "11", "--verify"};
  std::string name = "--text";
  if (c.map) {
    WriteMapPng(folder / "map.png", c.map());
    name = (folder / "map.png").string();
    arguments.push_back(name);
  } else {
    arguments.insert(arguments.end(), {"--text", "HELLO 3D"});
  }
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  const CliResult result = RunCli(arguments);
  ASSERT_EQ(result.status, 0) << result.err << result.out;
  const CheckLine line = ParseLinkedLine(result.out, name);
  EXPECT_TRUE(line.shows);
  EXPECT_GE(line.recovered, kMinRecoveredPercent);
  EXPECT_GE(line.shape, kMinShapeRecoveredPercent);
}

GreyMap Sphere() { return SphereMap(kWidthPx, kHeightPx); }
GreyMap Ramp() { return RampMap16(kWidthPx, kHeightPx); }

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkedVerifyTest,
    ::testing::Values(
        VerifyCase{"sphere", Sphere, {}}, VerifyCase{"ramp16", Ramp, {}},
        VerifyCase{"hidden_text", nullptr, {}},
        VerifyCase{"sphere_cross_eyed", Sphere, {"--cross-eyed"}},
        VerifyCase{"sphere_with_guides_at_another_size", Sphere, {"--guides", "--size", "900x500"}},
        VerifyCase{"ramp16_deeper_at_more_dpi", Ramp, {"--dpi", "150", "--depth", "0.5"}},
        VerifyCase{
            "sphere_over_squares_in_grey", Sphere, {"--pattern", "squares", "--palette", "3"}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(LinkedVerifyTest, AFlatMapEndsWithStatusThree) {
  TempFolder folder;
  WriteMapPng(folder / "flat.png",
              {kWidthPx, kHeightPx, 255,
               std::vector<int>(static_cast<std::size_t>(kWidthPx) * kHeightPx, 0)});
  const CliResult result = RunCli({(folder / "flat.png").string(), "-o",
                                   (folder / "out.png").string(), "--method", "sirds", "--verify"});
  EXPECT_EQ(result.status, 3) << result.err;
  EXPECT_NE(result.out.find("within 1 pixel of separation — the depth picture is flat: there is "
                            "no shape"),
            std::string::npos)
      << result.out;
  EXPECT_TRUE(folder.Exists("out.png"));
}

struct CheckCase {
  const char* name;
  std::vector<std::string> draw_options;
  std::vector<std::string> check_options;
  int status;  // 0: the shape shows; 1: it does not
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class LinkedCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(LinkedCheckTest, JudgesThePictureByTheGeometryGiven) {
  const CheckCase& c = GetParam();
  TempFolder folder;
  WriteMapPng(folder / "map.png", Sphere());
  std::vector<std::string> draw{(folder / "map.png").string(),
                                "-o",
                                (folder / "stereo.png").string(),
                                "--method",
                                "sirds",
                                "--seed",
                                "5"};
  draw.insert(draw.end(), c.draw_options.begin(), c.draw_options.end());
  ASSERT_EQ(RunCli(draw).status, 0);
  std::vector<std::string> check{"--check", (folder / "stereo.png").string(),
                                 (folder / "map.png").string(), "--method", "sirds"};
  check.insert(check.end(), c.check_options.begin(), c.check_options.end());
  const CliResult result = RunCli(check);
  EXPECT_EQ(result.status, c.status) << result.err << result.out;
  const CheckLine line = ParseLinkedLine(
      result.out, (folder / "stereo.png").string() + " against " + (folder / "map.png").string());
  EXPECT_EQ(line.shows, c.status == 0);
  if (c.status == 0) {
    EXPECT_GE(line.recovered, kMinRecoveredPercent);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkedCheckTest,
    ::testing::Values(CheckCase{"as_drawn", {}, {}, 0},
                      CheckCase{"cross_eyed_as_drawn", {"--cross-eyed"}, {"--cross-eyed"}, 0},
                      CheckCase{"cross_eyed_checked_wall_eyed", {"--cross-eyed"}, {}, 1},
                      CheckCase{"at_another_dpi", {"--dpi", "120"}, {"--dpi", "120"}, 0},
                      CheckCase{"checked_at_the_wrong_dpi", {"--dpi", "120"}, {}, 1},
                      // The map is scaled to the picture's size, as the drawing scaled it.
                      CheckCase{"at_another_size", {"--size", "800x600"}, {}, 0},
                      CheckCase{"with_guides", {"--guides"}, {"--guides"}, 0},
                      CheckCase{"in_true_colour", {"--oversample", "1", "--palette", "2"}, {}, 0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// --check without --method judges a picture as the classic drawing's; one that fails so but
// passes as a linked picture is told how to check it, and the check still fails.
struct ClassicCheckCase {
  const char* name;
  std::vector<std::string> draw_options;  // without --method: drawn by the classic drawing
  bool checked_against_another_map;
  int status;
  std::string line_end;  // of the line on standard output, or of the one on standard error
  bool on_standard_error;
};

void PrintTo(const ClassicCheckCase& c, std::ostream* os) { *os << c.name; }

class ClassicCheckOfLinkedTest : public ::testing::TestWithParam<ClassicCheckCase> {};

constexpr const char* kLooksLinked =
    "; it looks like a --method sirds picture: check it with --check PICTURE MAP --method sirds";

TEST_P(ClassicCheckOfLinkedTest, SaysWhenThePictureLooksLinked) {
  const ClassicCheckCase& c = GetParam();
  TempFolder folder;
  // The classic screen's size: a linked picture of the map is read as a classic one, and fails
  // only the classic check itself.
  WriteMapPng(folder / "map.png", SphereMap(640, 480));
  WriteMapPng(folder / "other.png", RampMap16(640, 480));
  std::vector<std::string> draw{(folder / "map.png").string(), "-o",
                                (folder / "stereo.png").string()};
  draw.insert(draw.end(), c.draw_options.begin(), c.draw_options.end());
  ASSERT_EQ(RunCli(draw).status, 0);
  const std::string map =
      (folder / (c.checked_against_another_map ? "other.png" : "map.png")).string();
  const CliResult result = RunCli({"--check", (folder / "stereo.png").string(), map});
  EXPECT_EQ(result.status, c.status) << result.err << result.out;
  const std::string& told = c.on_standard_error ? result.err : result.out;
  EXPECT_EQ(c.on_standard_error ? result.out : result.err, "");
  EXPECT_TRUE(told.ends_with(c.line_end + "\n")) << told;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClassicCheckOfLinkedTest,
    ::testing::Values(
        ClassicCheckCase{"linked",
                         {"--method", "sirds", "--seed", "5"},
                         false,
                         1,
                         std::string("the shape will not show clearly") + kLooksLinked,
                         false},
        ClassicCheckCase{"linked_with_guides",
                         {"--method", "sirds", "--seed", "5", "--guides"},
                         false,
                         1,
                         std::string("not the 640 x 480 of a full-screen stereogram") +
                             kLooksLinked + " --guides",
                         true},
        ClassicCheckCase{
            "linked_at_another_size",
            {"--method", "sirds", "--seed", "5", "--size", "800x600"},
            false,
            1,
            std::string("not the 640 x 480 of a full-screen stereogram") + kLooksLinked,
            true},
        // Neither check passes: there is nothing to advise.
        ClassicCheckCase{"linked_against_another_map",
                         {"--method", "sirds", "--seed", "5"},
                         true,
                         1,
                         "the shape will not show clearly",
                         false},
        ClassicCheckCase{
            "classic", {"--clock", "12:00:00.00"}, false, 0, "the shape will show", false},
        ClassicCheckCase{"classic_against_another_map",
                         {"--clock", "12:00:00.00"},
                         true,
                         1,
                         "the shape will not show clearly",
                         false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(LinkedCheckTest, APictureNoTallerThanTheGuidesBandIsReported) {
  TempFolder folder;
  WriteMapPng(folder / "map.png", Sphere());
  WritePng(folder / "short.png",
           {kWidthPx, 40, PNG_COLOR_TYPE_GRAY, 8, false, 0, [](int x, int, int) { return x % 7; }});
  const CliResult result =
      RunCli({"--check", (folder / "short.png").string(), (folder / "map.png").string(),
              "--method", "sirds", "--guides"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "dotveil-render: " + (folder / "short.png").string() +
                            ": the picture is no taller than the guides' band\n");
}

TEST(LinkedCheckTest, ReadsAPeersPictureGivenItsGeometry) {
  TempFolder folder;
  const GreyMap map = Sphere();
  WritePgm(folder / "map.pgm", map);
  WriteMapPng(folder / "map.png", map);
  ASSERT_TRUE(
      DrawWithPamstereogram(folder / "map.pgm", "-color -randomseed 2", folder / "peer.png"))
      << "pamstereogram and pamtopng (Debian's netpbm) are needed";
  // pamstereogram's default pictures put the far plane 128 pixels apart: eyes 256 pixels apart.
  const CliResult result =
      RunCli({"--check", (folder / "peer.png").string(), (folder / "map.png").string(), "--method",
              "sirds", "--eyesep", "2.56"});
  EXPECT_EQ(result.status, 0) << result.err << result.out;
  const CheckLine line = ParseLinkedLine(
      result.out, (folder / "peer.png").string() + " against " + (folder / "map.png").string());
  EXPECT_TRUE(line.shows);
}

}  // namespace
}  // namespace dotveil::testing
