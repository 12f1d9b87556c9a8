// The full-screen rendering on two threads, for a drawing that may use two cores: the picture of
// the Fastest order, the top half of the row pairs drawn on a thread of its own meanwhile.
#pragma once

#include "depth/data_set_files.h"
#include "device/device.h"

namespace dotveil {

void RenderFullScreenOnTwoThreads(Device& device, const DepthPlane& plane1,
                                  const DepthPlane& plane2);

}  // namespace dotveil
