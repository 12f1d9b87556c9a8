// The main menu's "Load a RDS Data File": choose a data set, make it current, show its picture.
#pragma once

#include "app/app_state.h"
#include "device/device.h"

namespace dotveil {

void LoadDataSet(Device& device, AppState& state);
void ShowDataSetPicture(Device& device, const AppState& state);
// Depth level k shown as (4k, 4k, 0) on the 320 x 200 screen, attributes 0..15.
void SetDepthRamp(Device& device);

}  // namespace dotveil
