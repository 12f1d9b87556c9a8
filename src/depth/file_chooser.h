// Choosing one file of an extension from the folder's listing, in a framed text-screen list.
#pragma once

#include <optional>
#include <string>

#include "app/app_state.h"
#include "device/device.h"

namespace dotveil {

enum class ChooserVariant { PcxPicture, DataSet };

inline constexpr int kMaxChooserEntries = 18;

// The chosen NAME.EXT (also stored as the current data set file name), or nullopt when nothing
// was listed (the message has been shown and a key waited for; AppState is unchanged).
std::optional<std::string> ChooseFile(Device& device, AppState& state, ChooserVariant variant);

}  // namespace dotveil
