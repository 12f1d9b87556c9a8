// The Print Screen key of the window host: the screen as it was last shown saved as
// DOTV0001.PNG, DOTV0002.PNG, ... in the current directory, never over a file that is already
// there.
#pragma once

#include <filesystem>
#include <string>

#include "device/frame.h"
#include "hosts/common/screen_picture_name.h"

namespace dotveil {

// Saves the picture in folder under the next free name and returns that name. Throws
// std::runtime_error when there is no free name or the file cannot be written.
std::string SaveScreenPicture(const Frame& frame, const std::filesystem::path& folder);

}  // namespace dotveil
