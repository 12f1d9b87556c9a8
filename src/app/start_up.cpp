// The program's first steps, in their fixed order, and the F10 handler.
#include "app/start_up.h"

#include <span>

#include "app/error_handler.h"
#include "app/main_menu.h"
#include "app/screens.h"
#include "pattern/pattern_generators.h"

namespace dotveil {

void SetStartPalette(Device& device) {
  std::int16_t attribute = 1;
  for (std::int16_t c = 63; c >= 32; c = static_cast<std::int16_t>(c - 4))
    device.SetPaletteEntry(attribute++, c, c, 0);
  for (std::int16_t c = 36; c <= 55; c = static_cast<std::int16_t>(c + 4))
    device.SetPaletteEntry(attribute++, 0, 0, c);
}

void HandleQuitKey(Device& device) { QuitProgram(device); }

void PrepareProgram(ProgramContext& context) {
  Device& device = context.device;
  AppState& state = context.state;
  // The end of a text file is the one error the device reports without throwing; any other
  // number it reports this way is thrown on, to end the program like every other error.
  device.SetErrorHandler([&device, &state](int number) {
    if (number != error_number::kInputPastEnd) throw DeviceError(number);
    HandleDeviceError(device, state, number);
  });
  device.ArmQuitKey(kQuitKeyLabel, [&device] { HandleQuitKey(device); });
  device.LoadMemoryImage(kBannerFileName, AsBytes(std::span<std::int16_t>(context.banner)), 0);
  state.data_set.file_name = kNotLoaded;
  state.pattern_kind = PatternKindValue::kDots;
  ShowTitleScreen(device);
  device.ClearScreen();
  device.SetScreenMode(ScreenMode::Graphics640x480);
  SetStartPalette(device);
}

void StartUp(ProgramContext& context) {
  PrepareProgram(context);
  RunMainMenu(context);
}

}  // namespace dotveil
