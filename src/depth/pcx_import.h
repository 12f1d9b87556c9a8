// The main menu's "Process a PCX File": a PCX depth picture becomes a new, current data set.
#pragma once

#include <cstdint>
#include <string_view>

#include "depth/data_set.h"
#include "device/device.h"

namespace dotveil {

// `current` becomes the new data set; `end_of_file` as for ChooseFile.
void ProcessPcxFile(Device& device, DataSet& current, std::int16_t& end_of_file);
// Reads the picture on the 320 x 200 screen back into the two plane files, blanking it.
void CaptureDepthPlanes(Device& device, std::string_view plane1_name, std::string_view plane2_name);

}  // namespace dotveil
