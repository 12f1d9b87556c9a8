// The Print Screen key of the window host: the screen as it was last shown, kept as a copy of its
// indexed picture and palette, and saved on request as DOTV0001.PNG, DOTV0002.PNG, ... in the
// current directory, never over a file that is already there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "device/frame.h"

namespace dotveil {

// Screen pictures are numbered 1 to kMaxScreenPictureNumber.
inline constexpr int kMaxScreenPictureNumber = 9999;

// The name for picture number n: DOTV followed by n in four digits and .PNG.
std::string ScreenPictureName(int number);

// The name for the next picture in folder: one number above the highest DOTVnnnn.PNG there,
// names compared without regard to case; once 9999 is taken, the lowest free number. nullopt
// when every number is taken or the folder cannot be read.
std::optional<std::string> NextScreenPictureName(const std::filesystem::path& folder);

// Saves the picture in folder under the next free name and returns that name. Throws
// std::runtime_error when there is no free name or the file cannot be written.
std::string SaveScreenPicture(const Frame& frame, const std::filesystem::path& folder);

}  // namespace dotveil
