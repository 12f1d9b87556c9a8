// The names of the screen pictures that Print Screen saves: DOTV0001.PNG, DOTV0002.PNG, ... in
// the working folder, never the name of a file that is already there. Every host with a Print
// Screen key names its pictures so.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace dotveil {

// Screen pictures are numbered 1 to kMaxScreenPictureNumber.
inline constexpr int kMaxScreenPictureNumber = 9999;

// The name for picture number n: DOTV followed by n in four digits and .PNG.
std::string ScreenPictureName(int number);

// The name for the next picture in folder: one number above the highest DOTVnnnn.PNG there,
// names compared without regard to case; once 9999 is taken, the lowest free number. nullopt
// when every number is taken or the folder cannot be read.
std::optional<std::string> NextScreenPictureName(const std::filesystem::path& folder);

}  // namespace dotveil
