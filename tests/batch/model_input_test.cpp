// 3-D models drawn by dotveil-render: the same depth from every format, a cube's faces as the
// view turns them, the depth saved and drawn again into the same picture, and models and options
// refused with their reasons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "batch/batch_fixture.h"
#include "inputs/depth_field_input.h"
#include "models/model_writers.h"
#include "pictures/png_fixture.h"
#include "support/temp_folder.h"

namespace dotveil {
namespace {

namespace fs = std::filesystem;
using testing::RunCli;
using testing::TempFolder;
using namespace testing_models;

// The status for a command line that is refused, as opposed to 1 for an input that was accepted
// but could not be drawn.
constexpr int kExitBadArguments = 2;

// Binary mode keeps line-end translation out of the comparison. A file that cannot be opened reads
// as empty, so the exit status should be asserted before two results are compared.
std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Reads the map back through the program's own depth loader, so the tests see the values a redraw
// would see.
DepthField SavedDepth(const fs::path& png) { return LoadLinkedDepthInput(png).field; }

// The model drawn at a small size with its depth saved; the depth read back.
DepthField DrawnDepth(const fs::path& model, const fs::path& folder,
                      std::vector<std::string> options = {}) {
  // The depth is named after the model but the picture is always picture.png, so a second call in
  // the same folder overwrites files. That does no harm to a field already returned, which was
  // loaded before.
  const fs::path depth = folder / (model.stem().string() + "-depth.png");
  std::vector<std::string> arguments{
      model.string(), "-o",           (folder / "picture.png").string(),
      "--save-depth", depth.string(), "--size",
      "240x160",      "--seed",       "1"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const testing::CliResult result = RunCli(arguments);
  // An EXPECT because ASSERT can only be used in functions returning void. After a failed run the
  // load below is still attempted.
  EXPECT_EQ(result.status, 0) << result.err;
  return SavedDepth(depth);
}

// The OBJ drawing is the reference for the nine other kinds. Each kind gets a folder of its own,
// as DrawnDepth reuses its file names.
TEST(ModelInputTest, ASphereInEveryFormatSavesTheSameDepth) {
  TempFolder folder;
  const Shape sphere = Sphere(96, 48);
  const fs::path reference_folder = folder / "obj";
  fs::create_directories(reference_folder);
  const DepthField reference =
      DrawnDepth(WriteModel(sphere, FileKind::kObj, reference_folder), reference_folder);
  // Round and centred: the middle is nearest, the corner background.
  EXPECT_DOUBLE_EQ(reference.at(120, 80), 1.0);
  // These exact values need the saved map to use its full range, with the nearest point at 1 and
  // the background at 0.
  EXPECT_DOUBLE_EQ(reference.at(0, 0), 0.0);
  for (const FileKind kind : {FileKind::kStlBinary, FileKind::kStlText, FileKind::kPlyText,
                              FileKind::kPlyBinary, FileKind::kOff, FileKind::kGltfEmbedded,
                              FileKind::kGltfWithBin, FileKind::kGlb, FileKind::k3mf}) {
    const fs::path kind_folder = folder / NameOf(kind);
    fs::create_directories(kind_folder);
    const DepthField depth = DrawnDepth(WriteModel(sphere, kind, kind_folder), kind_folder);
    std::vector<double> differences;
    // Both fields come from runs with the same --size, so the reference can be read at the same
    // coordinates.
    for (int y = 0; y < depth.height_px(); ++y)
      for (int x = 0; x < depth.width_px(); ++x)
        differences.push_back(std::abs(depth.at(x, y) - reference.at(x, y)));
    std::sort(differences.begin(), differences.end());
    // The 99th percentile of the 38400 sorted differences, at index 38016. Up to 383 pixels may
    // differ by more than 0.01, which leaves room for outline pixels that fall on the other side
    // of the edge, while a shifted or turned sphere would exceed it.
    EXPECT_LE(differences[differences.size() * 99 / 100], 0.01) << NameOf(kind);
  }
}

// Row 80 is the middle of the 160 rows, so a single row cuts through the cube in both views.
TEST(ModelInputTest, ACubeIsOneFaceFrontOnAndARoofTurned) {
  TempFolder folder;
  const fs::path cube = WriteModel(Box({-1, -1, -1}, {1, 1, 1}), FileKind::kObj, folder.path());
  const DepthField front = DrawnDepth(cube, folder.path());
  for (int x = 0; x < front.width_px(); ++x) {
    const double z = front.at(x, 80);
    // Front on, one face at a single depth is all that may be seen. Any value between 0 and 1
    // would mean a tilted face or a visible side.
    EXPECT_TRUE(z == 0.0 || z == 1.0) << "column " << x << " at " << z;
  }
  const DepthField roof = DrawnDepth(cube, folder.path(), {"--view", "45,0"});
  // The starting values are reversed so that the first column with any depth sets both ends. If no
  // column has any, left stays at 240 and right at -1, and the ASSERT below stops the test before
  // they are used as coordinates.
  int left = roof.width_px(), right = -1, ridge = 0;
  for (int x = 0; x < roof.width_px(); ++x) {
    if (roof.at(x, 80) == 0.0) continue;
    left = std::min(left, x);
    right = std::max(right, x);
    // Strictly greater, so of several equally near columns the leftmost is taken as the ridge. The
    // tolerance of 1.5 columns below allows for that.
    if (roof.at(x, 80) > roof.at(ridge, 80)) ridge = x;
  }
  ASSERT_LT(left, right);
  EXPECT_NEAR(ridge, (left + right) / 2.0, 1.5);
  // Two planes: each side falls evenly from the ridge to its edge, at the same depth.
  const double quarter_left = roof.at((left + ridge) / 2, 80);
  const double quarter_right = roof.at((ridge + right) / 2, 80);
  // On a flat face the depth halfway along is the mean of its ends: with 0.2 at the edge and 1.0
  // at the ridge it would have to be 0.6, give or take 0.02. A curved or stepped side fails.
  EXPECT_NEAR(quarter_left, (roof.at(left, 80) + roof.at(ridge, 80)) / 2, 0.02);
  EXPECT_NEAR(quarter_left, quarter_right, 0.02);
  EXPECT_NEAR(roof.at(left, 80), roof.at(right, 80), 0.02);
}

// Drawing the saved depth again with the same options gives the same picture, byte for byte.
TEST(ModelInputTest, TheSavedDepthDrawsTheSamePicture) {
  TempFolder folder;
  // A box set off to one side of the sphere makes the model lopsided, so a mirrored or wrongly
  // turned depth would not pass unnoticed.
  const fs::path model =
      WriteModel(Joined(Sphere(48, 24), Box({0.4f, -1, 0.2f}, {1.2f, 0.2f, 0.9f})),
                 FileKind::kStlBinary, folder.path());
  const fs::path map = folder / "map.png";
  // A diagonal ramp covering all 256 levels. It wraps from 255 to 0 where x + y reaches 256, which
  // also puts a sharp depth step in the map.
  testing::WritePng(map,
                    {200, 120, 0, 8, false, 256, [](int x, int y, int) { return (x + y) % 256; }});
  struct Case {
    std::string what;
    std::vector<std::string> input;  // the input, and what else it is drawn with
  };
  const std::vector<Case> cases = {
      {"a model", {model.string(), "--view", "30,-20,10", "--size", "300x160"}},
      {"a model oversampled for crossed eyes",
       {model.string(), "--oversample", "3", "--cross-eyed", "--fov", "40", "--size", "300x160"}},
      {"a map", {"--method", "sirds", map.string(), "--oversample", "2"}},
      {"hidden text", {"--text", "HI", "--size", "300x160"}},
  };
  // The three files are overwritten for each case. The status assertions end the test on a failed
  // run, so files left from an earlier case are not compared.
  for (const Case& c : cases) {
    const fs::path first = folder / "first.png", again = folder / "again.png",
                   depth = folder / "depth.png";
    std::vector<std::string> arguments = c.input;
    for (const char* word : {"--seed", "5", "-o"}) arguments.push_back(word);
    arguments.push_back(first.string());
    arguments.push_back("--save-depth");
    arguments.push_back(depth.string());
    const testing::CliResult drawn = RunCli(arguments);
    ASSERT_EQ(drawn.status, 0) << c.what << ": " << drawn.err;
    // --view, --fov and --size are not repeated: the view is already in the saved depth, and the
    // map's own size becomes the picture's.
    std::vector<std::string> redraw{"--method", "sirds", depth.string(), "--seed",
                                    "5",        "-o",    again.string()};
    // These two act on how a depth is turned into a picture, so the saved map cannot carry them
    // and they must be given again.
    for (const std::string option : {"--oversample", "--cross-eyed"}) {
      const auto given = std::find(c.input.begin(), c.input.end(), option);
      if (given == c.input.end()) continue;
      redraw.push_back(*given);
      // --oversample has its value in the next argument, which has to go along; --cross-eyed
      // stands alone.
      if (option == "--oversample") redraw.push_back(*std::next(given));
    }
    const testing::CliResult redrawn = RunCli(redraw);
    ASSERT_EQ(redrawn.status, 0) << c.what << ": " << redrawn.err;
    EXPECT_EQ(Bytes(first), Bytes(again)) << c.what;
  }
}

// No --size is given, so the default applies, and --verify has the drawing checked in the same
// run.
TEST(ModelInputTest, AModelIsDrawnAtTheDefaultSizeAndChecked) {
  TempFolder folder;
  const fs::path cube = WriteModel(Box({-1, -1, -1}, {1, 1, 1}), FileKind::kPlyText, folder.path());
  const fs::path picture = folder / "cube.png";
  const testing::CliResult drawn =
      RunCli({cube.string(), "-o", picture.string(), "--view", "45,0", "--seed", "2", "--verify"});
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  EXPECT_NE(drawn.out.find("the shape will show"), std::string::npos) << drawn.out;
  // The picture is loaded as if it were a depth map simply to learn its width and height; its
  // depths are not used.
  const DepthField field = LoadLinkedDepthInput(picture).field;
  EXPECT_EQ(field.width_px(), kDefaultModelWidthPx);
  EXPECT_EQ(field.height_px(), kDefaultModelHeightPx);
  // --check reads the model as it was seen.
  EXPECT_EQ(RunCli({"--check", picture.string(), cube.string(), "--view", "45,0"}).status, 0);
}

// With two inputs both -o and --save-depth name folders, and each depth is called after its model
// with "-depth" added. Two jobs draw them side by side.
TEST(ModelInputTest, SeveralModelsSaveTheirDepthsInAFolder) {
  TempFolder folder;
  fs::create_directories(folder / "a");
  fs::create_directories(folder / "b");
  const fs::path ball = folder / "ball.off", box = folder / "box.glb";
  // WriteModel chooses the file name itself, so the models are moved to the names from which the
  // expected outputs are derived.
  fs::rename(WriteModel(Sphere(24, 12), FileKind::kOff, folder / "a"), ball);
  fs::rename(WriteModel(Box({-1, -1, -1}, {1, 1, 1}), FileKind::kGlb, folder / "b"), box);
  const testing::CliResult result =
      RunCli({ball.string(), box.string(), "-o", (folder / "out/").string(), "--save-depth",
              (folder / "depths/").string(), "--size", "400x240", "-j", "2", "--verify"});
  ASSERT_EQ(result.status, 0) << result.err << result.out;
  // (200, 120) is the middle of the 400x240 map, where both the ball and the front face of the box
  // are nearest.
  for (const char* depth : {"depths/ball-depth.png", "depths/box-depth.png"})
    EXPECT_DOUBLE_EQ(SavedDepth(folder / depth).at(200, 120), 1.0) << depth;
  EXPECT_TRUE(fs::exists(folder / "out/ball.png") && fs::exists(folder / "out/box.png"));
}

TEST(ModelInputTest, BrokenModelsFailWithTheirReason) {
  TempFolder folder;
  struct Case {
    std::string name, bytes, reason;
  };
  // Each file breaks in its own way: points.ply has vertices but no faces, claims.ply announces
  // 60000000 vertices and ends at its header, missing.off uses vertex 7 where only 0 to 2 exist,
  // and nan.obj has a coordinate that is not a number.
  const std::vector<Case> cases = {
      {"empty.obj", "", "empty"},
      {"points.ply",
       "ply\nformat ascii 1.0\nelement vertex 2\nproperty float x\nproperty float y\n"
       "property float z\nend_header\n0 0 0\n1 1 1\n",
       "no triangles"},
      {"claims.ply",
       "ply\nformat binary_little_endian 1.0\nelement vertex 60000000\nproperty float x\n"
       "property float y\nproperty float z\nend_header\n",
       "vertex"},
      {"missing.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 7\n", ""},
      {"nan.obj", "v 0 0 0\nv nan 0 0\nv 0 1 0\nf 1 2 3\n", ""},
      {"noise.stl", std::string(300, '\x7f'), ""},
  };
  for (const Case& c : cases) {
    WriteBytes(folder / c.name, c.bytes);
    const fs::path output = folder / (c.name + ".png");
    const testing::CliResult result = RunCli({(folder / c.name).string(), "-o", output.string()});
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_FALSE(fs::exists(output)) << c.name;
    // At most two lines, so one broken model must not set off a string of follow-up messages.
    EXPECT_LE(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
    EXPECT_NE(result.err.find(c.name + ": "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << c.name << ": " << result.err;
  }
}

// Every command line here has to end with status 2 and a pointer to the help, without a picture
// being written.
TEST(ModelInputTest, ModelOptionsOutOfPlaceAreRefused) {
  TempFolder folder;
  const std::string cube =
      WriteModel(Box({-1, -1, -1}, {1, 1, 1}), FileKind::kObj, folder.path()).string();
  const std::string out = (folder / "out.png").string();
  // Beside malformed or out-of-range values, the list has options that clash: a depth saved over
  // the picture, one depth file for two models, and view options for an input that is no model. No
  // SET.RDS is created, so that refusal has to come from the options and not from reading the
  // file.
  const std::vector<std::vector<std::string>> cases = {
      {cube, "-o", out, "--view", "30"},
      {cube, "-o", out, "--view", "30,x"},
      {cube, "-o", out, "--view", "1,2,3,4"},
      {cube, "-o", out, "--up", "x"},
      {cube, "-o", out, "--fov", "180"},
      {cube, "-o", out, "--model-relief", "0"},
      {cube, "-o", out, "--model-relief", "1.5"},
      {cube, "-o", out, "--method", "classic"},
      {cube, "-o", out, "--save-depth", (folder / "depth.jpg").string()},
      {cube, "-o", out, "--save-depth", out},
      {cube, "-o", out, "--save-depth", cube + ".png", cube},
      {cube, cube, "-o", (folder / "o/").string(), "--save-depth", (folder / "d.png").string()},
      {"SET.RDS", "-o", out, "--view", "10,0"},
      {"--text", "HI", "-o", out, "--up", "y"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    const testing::CliResult result = RunCli(arguments);
    // Index 3 exists in every list, and together with the last argument it tells which case
    // failed.
    EXPECT_EQ(result.status, kExitBadArguments) << arguments[3] << " " << arguments.back();
    EXPECT_NE(result.err.find("see --help"), std::string::npos) << result.err;
  }
  // All but one of the cases share this output path, so one look after the loop covers them.
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace dotveil
