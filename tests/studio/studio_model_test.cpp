// The studio's 3-D models: drawn at 1920 x 1080 unless the page sets a size, turned by the yaw and
// pitch controls, and read once: a slider step draws from the kept triangles, and only a
// forgotten file is read again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "hosts/studio/studio_picture.h"
#include "support/temp_folder.h"

namespace dotveil {
namespace {

// A square plate with a block standing on its left half, Y up, front toward +Z: turned about the
// upright axis, the block's side comes into view and the depths change.
constexpr const char* kPlateObj =
    "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
    "v -0.8 -0.4 0.6\nv 0 -0.4 0.6\nv 0 0.4 0.6\nv -0.8 0.4 0.6\n"
    "f 1 2 3\nf 1 3 4\nf 5 6 7\nf 5 7 8\n";

void WriteText(const std::filesystem::path& path, const char* text) {
  std::ofstream(path, std::ios::binary) << text;
}

StudioSettings ModelSettings(const std::filesystem::path& path, double yaw_deg) {
  StudioSettings settings;
  settings.depth_file = path.string();
  settings.width_px = 400;
  settings.height_px = 300;
  settings.seed = 5;
  settings.model_view.yaw_deg = yaw_deg;
  return settings;
}

TEST(StudioModel, DrawnAtTheModelsDefaultSizeUnlessASideIsSet) {
  testing::TempFolder folder;
  const std::filesystem::path path = folder.path() / "plate.obj";
  WriteText(path, kPlateObj);
  StudioDrawing drawing;
  StudioSettings settings = ModelSettings(path, 0);
  settings.width_px.reset();
  settings.height_px.reset();
  const StudioPicture own = drawing.Draw(settings);
  EXPECT_EQ(own.width_px, 1920);
  EXPECT_EQ(own.height_px, 1080);
  EXPECT_EQ(own.rgba.size(), std::size_t{1920} * 1080 * 4);
  settings.width_px = 800;
  const StudioPicture narrower = drawing.Draw(settings);
  EXPECT_EQ(narrower.width_px, 800);
  EXPECT_EQ(narrower.height_px, 1080);
}

TEST(StudioModel, TheTurnsComeFromTheKeptTrianglesUntilTheFileIsForgotten) {
  testing::TempFolder folder;
  const std::filesystem::path path = folder.path() / "plate.obj";
  WriteText(path, kPlateObj);
  StudioDrawing drawing;
  const StudioPicture front = drawing.Draw(ModelSettings(path, 0));
  // The file gone, the next turn is drawn from what was read.
  std::filesystem::remove(path);
  const StudioPicture turned = drawing.Draw(ModelSettings(path, 40));
  EXPECT_NE(turned.rgba, front.rgba);
  EXPECT_EQ(drawing.Draw(ModelSettings(path, 0)).rgba, front.rgba);

  WriteText(path, kPlateObj);
  StudioDrawing fresh;
  EXPECT_EQ(fresh.Draw(ModelSettings(path, 40)).rgba, turned.rgba);

  // Forgotten, the file is read again: a different one draws differently, a missing one fails.
  WriteText(path, "v -1 -1 0\nv 1 -1 0\nv 0 1 0.5\nf 1 2 3\n");
  drawing.Forget(path);
  EXPECT_NE(drawing.Draw(ModelSettings(path, 40)).rgba, turned.rgba);
  std::filesystem::remove(path);
  drawing.Forget(path);
  EXPECT_THROW(drawing.Draw(ModelSettings(path, 40)), std::runtime_error);
}

TEST(StudioModel, ABrokenModelIsALineForThePage) {
  testing::TempFolder folder;
  const struct {
    const char* name;
    const char* bytes;
    const char* says;
  } cases[] = {
      {"empty.stl", "", "empty"},
      {"points.obj", "v 0 0 0\nv 1 0 0\n", "no triangles"},
      {"wrong.ply", "ply\nformat ascii 1.0\nelement vertex 999999999\nend_header\n", "claims"},
  };
  for (const auto& c : cases) {
    const std::filesystem::path path = folder.path() / c.name;
    WriteText(path, c.bytes);
    StudioDrawing drawing;
    try {
      drawing.Draw(ModelSettings(path, 0));
      ADD_FAILURE() << c.name << " was drawn";
    } catch (const std::runtime_error& failure) {
      EXPECT_NE(std::string(failure.what()).find(c.says), std::string::npos)
          << c.name << ": " << failure.what();
    }
  }
}

}  // namespace
}  // namespace dotveil
