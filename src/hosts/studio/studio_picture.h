// The studio's pictures: the linked stereogram of the settings' map, 3-D model (or text), drawn by
// the project's linked drawing exactly as dotveil-render --method sirds draws it, as RGBA pixels
// for the page's canvas; or, with reveal, the depth that picture decodes to, as dotveil-render
// --reveal shows it. The map, the texture, the text's depths, a model's triangles and the depths
// of its last view are kept between drawings, so that moving a slider reads no file again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/studio/studio_settings.h"

namespace dotveil {

struct StudioPicture {
  int width_px = 0;
  int height_px = 0;
  std::vector<std::uint8_t> rgba;  // row by row, alpha 255
  std::string note;                // a line about the picture for the page, or empty
};

// Drawing fails with std::runtime_error, whose what() is a line for the page.
class StudioDrawing {
 public:
  StudioDrawing();
  ~StudioDrawing();
  StudioDrawing(const StudioDrawing&) = delete;
  StudioDrawing& operator=(const StudioDrawing&) = delete;

  StudioPicture Draw(const StudioSettings& settings);
  // The inputs read from this path are read again at the next drawing.
  void Forget(const std::filesystem::path& path);

 private:
  struct Kept;
  std::unique_ptr<Kept> kept_;
};

}  // namespace dotveil
