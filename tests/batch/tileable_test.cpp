// A tileable picture end to end: drawn by the command and placed beside itself, it passes the check
// against its map placed beside itself, recovering as much as the map drawn not to tile with the
// geometry told; a width that no separation near the far plane's divides is refused.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <regex>
#include <string>

#include "batch/batch_fixture.h"
#include "batch/linked_fixture.h"
#include "pictures/png_fixture.h"
#include "support/temp_folder.h"

namespace dotveil::testing {
namespace {

namespace fs = std::filesystem;

// A raised dome in the middle, the far plane around it.
int DomeLevel(int x, int y, int width, int height) {
  const double dx = (x - width / 2.0) / (height * 0.35), dy = (y - height / 2.0) / (height * 0.35);
  const double inside = 1.0 - dx * dx - dy * dy;
  return inside > 0.0 ? static_cast<int>(std::lround(255 * std::sqrt(inside))) : 0;
}

// Two copies of the picture's colour keys side by side, as grey levels: the check compares
// colours for equality only, and the dots have 256 colours.
void WriteSideBySide(const PictureKeys& picture, const fs::path& path) {
  WritePng(path, {2 * picture.width_px, picture.height_px, PNG_COLOR_TYPE_GRAY, 8, false, 0,
                  [&](int x, int y, int) {
                    return static_cast<int>(picture.at(x % picture.width_px, y));
                  }});
}

// The share of all depth points a --check line says were recovered, in percent.
double RecoveredPercent(const std::string& line) {
  std::smatch share;
  if (!std::regex_search(line, share, std::regex(": ([0-9.]+)% of depth points"))) return -1;
  return std::stod(share[1]);
}

struct TileCase {
  const char* name;
  std::vector<std::string> options;
};

TEST(TileableTest, TwoCopiesSideBySideDecodeAcrossTheJoin) {
  constexpr int kWidth = 600, kHeight = 240;
  for (const TileCase& c : {TileCase{"wall_eyed", {}}, TileCase{"cross_eyed", {"--cross-eyed"}},
                            TileCase{"at_300_dpi", {"--dpi", "300", "--eyesep", "1"}}}) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    WritePng(folder / "map.png",
             {kWidth, kHeight, PNG_COLOR_TYPE_GRAY, 8, false, 0,
              [](int x, int y, int) { return DomeLevel(x, y, kWidth, kHeight); }});
    WritePng(folder / "maps.png",
             {2 * kWidth, kHeight, PNG_COLOR_TYPE_GRAY, 8, false, 0,
              [](int x, int y, int) { return DomeLevel(x % kWidth, y, kWidth, kHeight); }});
    std::vector<std::string> arguments{(folder / "map.png").string(),
                                       "-o",
                                       (folder / "tile.png").string(),
                                       "--method",
                                       "sirds",
                                       "--tileable",
                                       "--seed",
                                       "4"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const CliResult drawn = RunCli(arguments);
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    std::smatch told;
    ASSERT_TRUE(std::regex_search(drawn.out, told,
                                  std::regex("separation of ([0-9]+) pixels, --eyesep ([0-9.]+) "
                                             "at --dpi ([0-9.]+)")))
        << drawn.out;
    const int separation = std::stoi(told[1]);
    EXPECT_EQ(kWidth % separation, 0);

    const PictureKeys tile = ReadPictureKeys(folder / "tile.png");
    WriteSideBySide(tile, folder / "tiles.png");
    const auto check = [&](const char* picture, const char* map) {
      std::vector<std::string> checking{"--check",
                                        (folder / picture).string(),
                                        (folder / map).string(),
                                        "--method",
                                        "sirds",
                                        "--eyesep",
                                        told[2],
                                        "--dpi",
                                        told[3]};
      if (c.options == std::vector<std::string>{"--cross-eyed"}) checking.push_back("--cross-eyed");
      return RunCli(checking).out;
    };
    // The same map drawn with the geometry told but not to tile: what the shape can give.
    std::vector<std::string> untiled{(folder / "map.png").string(), "-o",
                                     (folder / "plain.png").string(), "--method", "sirds",
                                     "--seed", "4", "--eyesep", told[2], "--dpi", told[3]};
    if (c.options == std::vector<std::string>{"--cross-eyed"}) untiled.push_back("--cross-eyed");
    ASSERT_EQ(RunCli(untiled).status, 0);
    const std::string two = check("tiles.png", "maps.png");
    EXPECT_NE(two.find("the shape will show"), std::string::npos) << two;
    EXPECT_GE(RecoveredPercent(two), RecoveredPercent(check("plain.png", "map.png")) - 1.0) << two;
  }
}

TEST(TileableTest, AWidthNoSeparationDividesIsRefused) {
  TempFolder folder;
  // 251 is prime: no divisor between half the far separation and the width.
  const CliResult result = RunCli(
      {"--text", "Hi", "-o", (folder / "tile.png").string(), "--tileable", "--size", "251x100"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("as --tileable needs"), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(folder / "tile.png"));
}

}  // namespace
}  // namespace dotveil::testing
