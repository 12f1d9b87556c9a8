// The number of the DeviceError an action throws, for tests of error outcomes.
#pragma once

#include "device/device_error.h"

namespace dotveil::testing {

// The number of the DeviceError that action throws, or 0 when it throws none.
template <typename Action>
int ErrorNumberOf(Action&& action) {
  try {
    action();
  } catch (const DeviceError& error) {
    return error.number();
  }
  return 0;
}

}  // namespace dotveil::testing
