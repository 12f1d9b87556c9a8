// Draws a PCX depth picture on the 320 x 200 screen: its run-coded bytes decoded as depth levels
// shown through the depth ramp; no header check, bytes past the file's end read as 0.
#pragma once

#include <string_view>

#include "device/device.h"
#include "device/file_io.h"

namespace dotveil {

inline constexpr int kPcxHeaderBytes = 128;

void ShowPcxPicture(Device& device, std::string_view file_name);
// The same for a picture already open for reading, read where it is.
void ShowPcxPicture(Device& device, file_io::UniqueFd picture);

}  // namespace dotveil
