// What lasts for the whole run: the device, the program-wide variables, the viewer's palette
// table and the banner picture. Created by RunProgram; every part of the shell works on it.
#pragma once

#include "app/banner.h"
#include "device/device.h"
#include "palette/palette_table.h"
#include "state/app_state.h"

namespace dotveil {

struct ProgramContext {
  explicit ProgramContext(Device& program_device) : device(program_device) {}

  Device& device;
  AppState state;
  PaletteTable table;
  BannerImage banner{};
};

}  // namespace dotveil
