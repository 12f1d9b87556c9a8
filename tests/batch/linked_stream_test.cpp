// A PNG map drawn by the linked method while it is decoded gives the very file the drawing of the
// whole map gives, for every kind of PNG map and every setting that changes the file; a map that
// breaks off part way, or cannot be drawn, leaves no file.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <string>
#include <vector>

#include "batch/batch_fixture.h"
#include "files/input_error.h"
#include "inputs/depth_field_input.h"
#include "inputs/linked_output.h"
#include "inputs/map_drawn_while_read.h"
#include "pictures/png_fixture.h"
#include "support/temp_folder.h"

namespace dotveil::testing {
namespace {

namespace fs = std::filesystem;

// A raised disc over a gentle ramp, so that every row has its own depths, in samples of 0..largest.
int ReliefSample(int x, int y, int width, int height, int largest) {
  const double dx = (x - width / 2.0) / (0.35 * height);
  const double dy = (y - height / 2.0) / (0.35 * height);
  const double inside = 1.0 - dx * dx - dy * dy;
  const double z = 0.2 * x / width + (inside > 0 ? 0.8 * std::sqrt(inside) : 0.0);
  return static_cast<int>(std::lround(z * largest));
}

struct MapCase {
  const char* name;
  int colour_type;
  int bit_depth;
  bool interlaced;
};

// The settings each map is drawn with: the defaults, and every one that changes the file.
struct Drawing {
  const char* name;
  LinkedSettings linked;
  RenderSettings pattern;
};

std::vector<Drawing> Drawings() {
  std::vector<Drawing> drawings(4);
  drawings[0].name = "defaults";
  drawings[1].name = "guides";
  drawings[1].linked.guides = true;
  drawings[2].name = "circles";
  drawings[2].pattern.pattern_kind = PatternKind::Circles;
  drawings[3].name = "cross-eyed, random palette";
  drawings[3].linked.geometry = StereoGeometry::FromInches(90, 2.4, 0.4, true);
  drawings[3].pattern.scheme = PaletteScheme::Random;
  for (Drawing& drawing : drawings) drawing.linked.seed = 11;
  return drawings;
}

class DrawnWhileReadTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(DrawnWhileReadTest, GivesTheFileTheWholePictureGives) {
  const MapCase& map_case = GetParam();
  TempFolder folder;
  constexpr int kWidth = 400;
  constexpr int kHeight = 150;
  const int largest = (1 << map_case.bit_depth) - 1;
  WritePng(folder / "map.png", {kWidth, kHeight, map_case.colour_type, map_case.bit_depth,
                                map_case.interlaced, 256, [&](int x, int y, int c) {
                                  const int level = ReliefSample(x, y, kWidth, kHeight, largest);
                                  // Channels a little apart, so that luminance, not one channel,
                                  // decides.
                                  return c == 1 ? level * 3 / 4 : c == 3 ? largest : level;
                                }});
  const fs::path straight = folder / "straight.png";
  const fs::path whole = folder / "whole.png";
  const DepthField field = LoadLinkedDepthInput(folder / "map.png").field;
  for (const Drawing& drawing : Drawings()) {
    ASSERT_TRUE(DrawnWhileRead(drawing.linked));
    StartLinkedPngMapFile(folder / "map.png", drawing.linked, drawing.pattern, straight).Complete();
    WriteLinkedPicture(
        RenderLinkedPicture(field, {kWidth, kHeight}, drawing.linked, drawing.pattern), whole,
        drawing.linked.dpi);
    EXPECT_TRUE(folder.Read("straight.png") == folder.Read("whole.png"))
        << map_case.name << ", " << drawing.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    MapKinds, DrawnWhileReadTest,
    ::testing::Values(MapCase{"grey8", PNG_COLOR_TYPE_GRAY, 8, false},
                      MapCase{"grey16", PNG_COLOR_TYPE_GRAY, 16, false},
                      MapCase{"grey4_interlaced", PNG_COLOR_TYPE_GRAY, 4, true},
                      MapCase{"grey_alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
                      MapCase{"rgb16_interlaced", PNG_COLOR_TYPE_RGB, 16, true},
                      MapCase{"rgb_alpha", PNG_COLOR_TYPE_RGB_ALPHA, 8, false},
                      MapCase{"palette", PNG_COLOR_TYPE_PALETTE, 8, false}),
    [](const ::testing::TestParamInfo<MapCase>& param) { return std::string(param.param.name); });

TEST(DrawnWhileReadTest, AMapThatBreaksOffLeavesNoFileAndSaysWhy) {
  TempFolder folder;
  // Noise compresses badly, so the rows run far into the file and the cut falls among them.
  WritePng(folder / "full.png", {800, 600, PNG_COLOR_TYPE_GRAY, 8, false, 0,
                                 [](int x, int y, int) { return (x * 7919 + y * 104729) % 251; }});
  std::vector<std::uint8_t> bytes = folder.Read("full.png");
  bytes.resize(bytes.size() * 2 / 3);
  folder.Write("cut.png", bytes);
  fs::create_directories(folder / "out");
  folder.Write("out/kept.png", "the user's own file");
  try {
    StartLinkedPngMapFile(folder / "cut.png", {}, {}, folder / "out" / "kept.png").Complete();
    ADD_FAILURE() << "the cut map was drawn";
  } catch (const InputError& failure) {
    EXPECT_EQ(std::string(failure.what()).rfind("cannot read the PNG: ", 0), 0u) << failure.what();
  }
  // The file that was there stays as it was, and nothing is left beside it.
  EXPECT_EQ(FolderListing(folder / "out"), std::vector<std::string>{"kept.png"});
  const std::vector<std::uint8_t> kept = folder.Read("out/kept.png");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "the user's own file");

  // Through the command, the reason comes under the map's name.
  const CliResult result = RunCli({(folder / "cut.png").string(), "-o",
                                   (folder / "out" / "new.png").string(), "--method", "sirds"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find((folder / "cut.png").string() + ": cannot read the PNG: "),
            std::string::npos)
      << result.err;
  EXPECT_EQ(FolderListing(folder / "out"), std::vector<std::string>{"kept.png"});
}

TEST(DrawnWhileReadTest, AMapTooNarrowIsRefusedBeforeAnyFileIsMade) {
  TempFolder folder;
  WritePng(folder / "narrow.png",
           {100, 40, PNG_COLOR_TYPE_GRAY, 8, false, 0, [](int x, int, int) { return x; }});
  EXPECT_THROW(StartLinkedPngMapFile(folder / "narrow.png", {}, {}, folder / "out.png"),
               InputError);
  EXPECT_EQ(FolderListing(folder.path()), std::vector<std::string>{"narrow.png"});
}

TEST(DrawnWhileReadTest, OtherSizesTexturesAndOversamplingAreDrawnWhole) {
  EXPECT_TRUE(DrawnWhileRead(LinkedSettings{}));
  LinkedSettings sized;
  sized.size = PictureSize{300, 200};
  LinkedSettings oversampled;
  oversampled.oversampling = 2;
  LinkedSettings textured;
  textured.texture = RgbPicture{1, 1, {Rgb8{}}};
  for (const LinkedSettings& settings : {sized, oversampled, textured})
    EXPECT_FALSE(DrawnWhileRead(settings));
}

}  // namespace
}  // namespace dotveil::testing
