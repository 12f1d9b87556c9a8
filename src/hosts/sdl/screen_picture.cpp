/*
 * Picks a free name first and writes second, so a folder without one throws before WriteFramePng
 * is reached.
 */
#include "hosts/sdl/screen_picture.h"

#include <stdexcept>

#include "pictures/frame_png.h"

namespace dotveil {

std::string SaveScreenPicture(const Frame& frame, const std::filesystem::path& folder) {
  const std::optional<std::string> name = NextScreenPictureName(folder);
  if (!name) throw std::runtime_error("no free DOTVnnnn.PNG name in " + folder.string());
  WriteFramePng(frame, folder / *name);
  return *name;
}

}  // namespace dotveil
