// The main menu's "Load a RDS Data File": choose a data set, make it current, show its picture.
#pragma once

#include <cstdint>

#include "depth/data_set.h"
#include "device/device.h"

namespace dotveil {

// `current` becomes the chosen data set; `end_of_file` as for ChooseFile.
void LoadDataSet(Device& device, DataSet& current, std::int16_t& end_of_file);
void ShowDataSetPicture(Device& device, const DataSet& set);
// Depth level k shown as red and green kDepthRampStep x k, no blue, on the 320 x 200 screen,
// attributes 0..15.
inline constexpr int kDepthRampStep = 4;
void SetDepthRamp(Device& device);

}  // namespace dotveil
