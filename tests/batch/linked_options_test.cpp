// The linked drawing's options end to end: seeds repeat a picture, sizes follow the stated
// defaults, every depth input keeps a raised shape raised, textures, palettes and oversampling
// give the colours they promise, and inputs that cannot be drawn are reported.
#include <gtest/gtest.h>
#include <png.h>
#include <turbojpeg.h>

#include <cmath>
#include <random>
#include <set>

#include "batch/batch_fixture.h"
#include "batch/linked_fixture.h"
#include "pictures/png_fixture.h"
#include "pictures/png_picture.h"
#include "support/temp_folder.h"

namespace dotveil::testing {
namespace {

namespace fs = std::filesystem;

// Height of a unit hemisphere over (x, y): 1 at the centre, falling to 0 at the rim and held at 0
// beyond it, where the square root would have a negative argument. Half a radius from the centre
// it gives sqrt(1 - 0.25), about 0.87.
double DiscZ(double x, double y, double cx, double cy, double radius) {
  const double inside = 1.0 - ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (radius * radius);
  return inside > 0.0 ? std::sqrt(inside) : 0.0;
}

// The radius is 0.4 of the height whatever the width, so a 320x240 map has a radius of 96 and its
// 255 at (160, 120). A map narrower than 0.8 of its height, such as the 120x200 one below, cuts
// the sphere off at both sides.
void WriteSpherePng(const fs::path& path, int width, int height) {
  WritePng(path, {width, height, PNG_COLOR_TYPE_GRAY, 8, false, 0, [=](int x, int y, int) {
                    return static_cast<int>(
                        std::lround(255 * DiscZ(x, y, width / 2.0, height / 2.0, height * 0.4)));
                  }});
}

// The same relief as WriteSpherePng, gathered row by row as one byte per pixel, the layout the
// encoder is told to expect. A failed ASSERT here leaves only this helper, not the test that
// called it.
void WriteSphereJpeg(const TempFolder& folder, const char* name, int width, int height) {
  std::vector<unsigned char> grey;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      grey.push_back(static_cast<unsigned char>(
          std::lround(255 * DiscZ(x, y, width / 2.0, height / 2.0, height * 0.4))));
  tjhandle encoder = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  // With a null buffer, a size of 0 and no flags, TurboJPEG allocates the output itself, which is
  // why it has to go back through tjFree. The second width is the row pitch, equal to the width
  // because the rows are packed without padding.
  ASSERT_EQ(tjCompress2(encoder, grey.data(), width, width, height, TJPF_GRAY, &jpeg, &size,
                        TJSAMP_GRAY, 95, 0),
            0);
  // The bytes are copied into a vector of their own before tjFree releases the encoder's buffer.
  folder.Write(name, std::vector<std::uint8_t>(jpeg, jpeg + size));
  tjFree(jpeg);
  tjDestroy(encoder);
}

// Takes the arguments by value so that the method can be appended without touching the caller's
// list. Callers therefore leave out --method.
CliResult Sirds(std::vector<std::string> arguments) {
  arguments.insert(arguments.end(), {"--method", "sirds"});
  return RunCli(arguments);
}

TEST(LinkedOptionsTest, TheSameSeedGivesTheSamePictureAndOthersAnother) {
  TempFolder folder;
  WriteSpherePng(folder / "map.png", 320, 240);
  const std::string map = (folder / "map.png").string();
  // std::pair deduces its types by value, so literals of different lengths all become const char*.
  // The three pairs thus share one type, which the braced list needs.
  for (const auto& [name, seed] : {std::pair{"a1.png", "5"}, std::pair{"a2.png", "5"},
                                   std::pair{"b.png", "6"}})
    ASSERT_EQ(Sirds({map, "-o", (folder / name).string(), "--seed", seed}).status, 0);
  ASSERT_EQ(Sirds({map, "-o", (folder / "c1.png").string()}).status, 0);
  ASSERT_EQ(Sirds({map, "-o", (folder / "c2.png").string()}).status, 0);
  EXPECT_EQ(folder.Read("a1.png"), folder.Read("a2.png"));
  EXPECT_NE(folder.Read("a1.png"), folder.Read("b.png"));
  // Without --seed every picture has a seed of its own.
  EXPECT_NE(folder.Read("c1.png"), folder.Read("c2.png"));
}

// One command line and the picture it must give. The dpi has a default so that only the cases
// passing --dpi need to state it.
struct SizeCase {
  const char* name;
  std::vector<std::string> arguments;  // "@" stands for the folder
  int width_px;
  int height_px;
  double dpi = 100.0;  // stored in the picture's resolution chunk
};

// The pixels per metre of the PNG's resolution chunk, read from its bytes; 0 when it has none.
std::uint32_t StoredPixelsPerMetre(const std::vector<std::uint8_t>& file) {
  // A PNG chunk holds its length, its type, its data and a checksum. The data of pHYs is 9 bytes:
  // pixels per unit across, the same down, and the unit. Only the first number is returned.
  const std::string type = "pHYs";
  const auto chunk = std::search(file.begin(), file.end(), type.begin(), type.end());
  // A search that finds nothing returns end(), a distance of 0, so this one test covers both a
  // missing chunk and one cut short before its 4 type bytes and 9 data bytes.
  if (file.end() - chunk < 4 + 9) return 0;
  std::uint32_t value = 0;
  // PNG numbers are big-endian: the bytes 00 00 0F 61 build up to 3937, the value for 100 dpi. The
  // offset of 4 steps over the type.
  for (int i = 0; i < 4; ++i) value = value << 8 | chunk[4 + i];
  return value;
}

class LinkedSizeTest : public ::testing::TestWithParam<SizeCase> {};

// Each case gets a new folder with all four inputs in it and draws the one it names. The PNG and
// JPEG maps differ in size, so a picture sized from the wrong map would fail.
TEST_P(LinkedSizeTest, PictureHasTheStatedSize) {
  TempFolder folder;
  WriteSpherePng(folder / "map.png", 500, 300);
  WriteSphereJpeg(folder, "map.jpg", 410, 290);
  WriteDomeDataSet(folder.path(), "DOME");
  folder.Write("DOME.PCX", PcxOf(DomeDepth));
  std::vector<std::string> arguments = {"-o", (folder / "out.png").string()};
  // The argument is a copy, since the parameter is const and the folder's path is known only now:
  // "@map.jpg" becomes the path of map.jpg in this folder, and "--size" passes unchanged.
  for (std::string argument : GetParam().arguments) {
    if (argument.starts_with('@')) argument = (folder / argument.substr(1)).string();
    arguments.push_back(argument);
  }
  const CliResult result = RunCli(arguments);
  ASSERT_EQ(result.status, 0) << result.err;
  const PngPicture picture = ReadPngPicture(folder / "out.png");
  EXPECT_EQ(picture.width_px, GetParam().width_px);
  EXPECT_EQ(picture.height_px, GetParam().height_px);
  // The chunk counts whole pixels per metre, so the dpi is divided by 0.0254 and rounded: 100 dpi
  // gives 3937, 72 gives 2835, and 50 gives 1968.5039, hence 1969.
  EXPECT_EQ(StoredPixelsPerMetre(folder.Read("out.png")),
            static_cast<std::uint32_t>(std::lround(GetParam().dpi / 0.0254)));
}

// Printed sizes are length times dpi, rounded: 20 cm at 50 dpi is 20 / 2.54 * 50 = 393.7, so 394
// pixels, and 15 cm is 295.3, so 295. In inches, 4.5 and 2 at 72 dpi give 324 and 144, with the
// guides inside that height. Without a given size the guides add 40 rows, 300 to 340.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkedSizeTest,
    ::testing::Values(
        SizeCase{"png_own_size", {"@map.png", "--method", "sirds"}, 500, 300},
        SizeCase{"jpeg_own_size", {"@map.jpg", "--method", "sirds"}, 410, 290},
        SizeCase{"data_set", {"@DOME.RDS", "--method", "sirds"}, 640, 480},
        SizeCase{"pcx", {"@DOME.PCX", "--method", "sirds"}, 640, 480},
        SizeCase{"text", {"--text", "Hi"}, 640, 480},
        SizeCase{"size_given", {"@map.png", "--method", "sirds", "--size", "1000x250"}, 1000, 250},
        // A size given is the whole picture, the guides' band within it; a map's own size has the
        // band added above.
        SizeCase{"size_and_guides",
                 {"@DOME.PCX", "--method", "sirds", "--size", "300x200", "--guides"},
                 300,
                 200},
        SizeCase{"own_size_and_guides", {"@map.png", "--method", "sirds", "--guides"}, 500, 340},
        SizeCase{"print", {"@map.png", "--method", "sirds", "--print", "20x15cm", "--dpi", "50"},
                 394, 295, 50.0},
        SizeCase{"print_in_inches_with_guides_and_texture",
                 {"@map.png", "--method", "sirds", "--print", "4.5x2in", "--dpi", "72", "--guides",
                  "--texture", "@map.jpg"},
                 324, 144, 72.0},
        SizeCase{"text_sized", {"--text", "Hi", "--size", "900x100", "--oversample", "3"}, 900, 100}),
    [](const ::testing::TestParamInfo<SizeCase>& param_info) {
      // GoogleTest accepts only letters, digits and underscores in these names, and they must be
      // unique within the suite, so a new case's name has to keep to that.
      return std::string(param_info.param.name);
    });

// The separation decoded around (x, y) of a noise-textured picture: the most common one over the
// pixels a little to the left, where the pair of a point at x begins.
int SeparationAround(const PictureKeys& picture, int x, int y, int separation_guess) {
  // Each decoded separation is an index into this table, so it must stay below 200; the search
  // limits of 90 and 135 passed below are well inside.
  std::vector<int> counts(200);
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      // A point's pair lies half a separation to either side of it, so the 5x5 window is centred
      // on the left half: for x = 320 and a guess of 100, on column 270.
      const int d = DecodedSeparation(picture, x - separation_guess / 2 + dx, y + dy, 90, 135, 1);
      ++counts[static_cast<std::size_t>(d)];
    }
  // Index 0 is kept out of the vote. On a tie the smaller separation wins, and if all 25 results
  // were 0 the answer would be 1, far enough from 100 or 125 to fail the caller's check.
  return static_cast<int>(std::max_element(counts.begin() + 1, counts.end()) - counts.begin());
}

struct InputCase {
  const char* name;
  const char* input;
};

class LinkedInputTest : public ::testing::TestWithParam<InputCase> {};

// The same check for each kind of depth input. Reading one with near and far swapped would
// exchange the two separations, 100 and 125, and fail both expectations.
TEST_P(LinkedInputTest, ARaisedShapeStaysRaised) {
  TempFolder folder;
  WriteSpherePng(folder / "map.png", 640, 480);
  WriteSphereJpeg(folder, "map.jpg", 640, 480);
  WriteDomeDataSet(folder.path(), "DOME");
  folder.Write("DOME.PCX", PcxOf(DomeDepth));
  WriteNoiseTexture(folder / "noise.png");
  const CliResult result = Sirds({(folder / GetParam().input).string(), "-o",
                                  (folder / "out.png").string(), "--texture",
                                  (folder / "noise.png").string()});
  ASSERT_EQ(result.status, 0) << result.err;
  const PictureKeys picture = ReadPictureKeys(folder / "out.png");
  // The positions probed below are fixed pixels, so they mean the middle and the corner only at
  // this width.
  ASSERT_EQ(picture.width_px, 640);
  // The top of the shape at the middle: the near plane's 100 pixels (1 - 1/3) 250 / (2 - 1/3);
  // the corner: the far plane's 125.
  EXPECT_NEAR(SeparationAround(picture, 320, 240, 100), 100, 1);
  // In the sphere maps (80, 20) is about 326 pixels from the centre, well outside the radius of
  // 192, so the depth there is 0.
  EXPECT_NEAR(SeparationAround(picture, 80, 20, 125), 125, 1);
}

INSTANTIATE_TEST_SUITE_P(Inputs, LinkedInputTest,
                         ::testing::Values(InputCase{"png", "map.png"}, InputCase{"jpeg", "map.jpg"},
                                           InputCase{"data_set", "DOME.RDS"},
                                           InputCase{"pcx", "DOME.PCX"}),
                         [](const ::testing::TestParamInfo<InputCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

// The tile's bands use all six palette entries, so the picture can be held to exactly that set of
// colours.
TEST(LinkedOptionsTest, ATextureGivesEveryPixelOneOfItsColours) {
  TempFolder folder;
  WriteSpherePng(folder / "map.png", 400, 300);
  WritePng(folder / "tile.png", {40, 30, PNG_COLOR_TYPE_PALETTE, 8, false, 6,
                                 [](int x, int y, int) { return (x / 5 + y / 3) % 6; }});
  ASSERT_EQ(Sirds({(folder / "map.png").string(), "-o", (folder / "out.png").string(),
                   "--texture", (folder / "tile.png").string()})
                .status,
            0);
  const PngPicture tile = ReadPngPicture(folder / "tile.png");
  std::set<std::uint32_t> colours;
  // Packed as 0xRRGGBB to be comparable with the picture's keys.
  for (const auto& colour : tile.palette)
    colours.insert(static_cast<std::uint32_t>(colour[0] << 16 | colour[1] << 8 | colour[2]));
  const PngPicture out = ReadPngPicture(folder / "out.png");
  ASSERT_EQ(out.colours, PngColours::Rgb);
  std::set<std::uint32_t> seen;
  for (std::uint32_t key : ReadPictureKeys(folder / "out.png").keys) seen.insert(key);
  // Equality tests both directions: a blended or foreign colour would add to the set, and an entry
  // that was not drawn would be lacking.
  EXPECT_EQ(seen, colours);
}

// Two checks on one map: a grey scheme whose palette can be inspected entry by entry, then the
// same seed drawn with and without oversampling.
TEST(LinkedOptionsTest, PaletteSchemesColourThePatternAndOversamplingBlendsIt) {
  TempFolder folder;
  WriteSpherePng(folder / "map.png", 400, 300);
  const std::string map = (folder / "map.png").string();
  ASSERT_EQ(Sirds({map, "-o", (folder / "grey.png").string(), "--palette", "3", "--pattern",
                   "squares", "--seed", "1"})
                .status,
            0);
  const PngPicture grey = ReadPngPicture(folder / "grey.png");
  ASSERT_EQ(grey.colours, PngColours::Palette);
  ASSERT_EQ(grey.palette.size(), 16u);
  for (const auto& entry : grey.palette) {
    EXPECT_EQ(entry[0], entry[1]);
    EXPECT_EQ(entry[1], entry[2]);
  }

  ASSERT_EQ(Sirds({map, "-o", (folder / "plain.png").string(), "--seed", "1"}).status, 0);
  ASSERT_EQ(Sirds({map, "-o", (folder / "fine.png").string(), "--seed", "1", "--oversample", "4"})
                .status,
            0);
  const PngPicture plain = ReadPngPicture(folder / "plain.png");
  std::set<std::uint32_t> palette;
  for (const auto& entry : plain.palette)
    palette.insert(static_cast<std::uint32_t>(entry[0] << 16 | entry[1] << 8 | entry[2]));
  const PngPicture fine = ReadPngPicture(folder / "fine.png");
  // Blends of palette colours are not in the palette themselves, so the oversampled picture is
  // expected as RGB, still 400 pixels wide.
  ASSERT_EQ(fine.colours, PngColours::Rgb);
  ASSERT_EQ(fine.width_px, 400);
  int blended = 0;
  // A pixel counts as blended when its colour is absent from the plain picture's palette. More
  // than 30000 of the 120000 must be, so a few stray colours are not enough.
  for (std::uint32_t key : ReadPictureKeys(folder / "fine.png").keys)
    blended += palette.count(key) == 0 ? 1 : 0;
  EXPECT_GT(blended, 400 * 300 / 4);
}

// The good map comes last, so it is drawn only if the two failures before it do not end the run.
// The exit status is still 1.
TEST(LinkedOptionsTest, InputsThatCannotBeDrawnAreReportedAndTheRestDrawn) {
  TempFolder folder;
  WriteSpherePng(folder / "good.png", 300, 200);
  WriteSpherePng(folder / "narrow.png", 120, 200);
  folder.Write("broken.jpg", "a note, not a picture");
  // The trailing slash marks the output as a folder, in which each picture takes its input's name.
  const std::string out = (folder / "out").string() + "/";
  const CliResult result =
      Sirds({(folder / "narrow.png").string(), (folder / "broken.jpg").string(),
             (folder / "good.png").string(), "-o", out});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find((folder / "narrow.png").string() +
                            ": the picture is 120 pixels wide, not wider than the far plane's "
                            "separation of 125 pixels: give a wider --size, or a smaller --dpi "
                            "or --eyesep\n"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find((folder / "broken.jpg").string() + ": cannot read the JPEG: "),
            std::string::npos)
      << result.err;
  // The exact listing also shows that neither failed input left a partial file behind.
  EXPECT_EQ(FolderListing(folder / "out"), std::vector<std::string>{"good.png"});

  // The map is good here and only the texture is missing. The whole error text is compared, so the
  // message must name the texture and be the only one.
  const CliResult no_texture = Sirds({(folder / "good.png").string(), "-o",
                                      (folder / "t.png").string(), "--texture",
                                      (folder / "none.png").string()});
  EXPECT_EQ(no_texture.status, 1);
  EXPECT_EQ(no_texture.err,
            "dotveil-render: " + (folder / "none.png").string() + ": no such file\n");
  EXPECT_FALSE(folder.Exists("t.png"));
}

}  // namespace
}  // namespace dotveil::testing
