// The main menu's "Process a PCX File": a PCX depth picture becomes a new, current data set.
#pragma once

#include <string_view>

#include "app/app_state.h"
#include "device/device.h"

namespace dotveil {

void ProcessPcxFile(Device& device, AppState& state);
// Reads the picture on the 320 x 200 screen back into the two plane files, blanking it.
void CaptureDepthPlanes(Device& device, std::string_view plane1_name, std::string_view plane2_name);

}  // namespace dotveil
