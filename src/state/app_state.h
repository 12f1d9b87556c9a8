// The program-wide variables that several parts of the program share. Zero or empty before
// start-up gives them their first values.
#pragma once

#include <cstdint>

#include "depth/data_set.h"

namespace dotveil {

inline constexpr const char* kNotLoaded = "Not Loaded";

struct DrawingTime {
  std::int32_t start = 0;    // whole seconds since midnight
  std::int32_t elapsed = 0;  // whole seconds
  std::int32_t minutes = 0;
  std::int32_t seconds = 0;
};

struct AppState {
  DataSet data_set;  // the current data set ("Not Loaded" as its file name until one is)
  std::int16_t pattern_kind = 0;  // 1 dots, 2 circles, 3 squares
  std::int16_t render_mode = 0;   // 1 full-screen rendering, anything else the preview
  std::int16_t end_of_file = 0;   // 1 after a text read met the end of its file
  DrawingTime drawing_time;
};

}  // namespace dotveil
