// The program-wide variables that several parts of the program share. Zero or empty before
// start-up gives them their first values.
#pragma once

#include <cstdint>
#include <string>

namespace dotveil {

inline constexpr const char* kNotLoaded = "Not Loaded";
inline constexpr std::size_t kMaxDescriptionLength = 35;

enum PatternKindValue : std::int16_t { kDots = 1, kCircles = 2, kSquares = 3 };

// A named depth picture as the program knows it: its descriptor and the names it stores.
struct CurrentDataSet {
  std::string file_name;  // the descriptor, NAME.RDS ("Not Loaded" until one is current)
  std::string description;
  std::string plane_names[4];  // NAME.d1 .. NAME.d4
};

struct DrawingTime {
  std::int32_t start = 0;    // whole seconds since midnight
  std::int32_t elapsed = 0;  // whole seconds
  std::int32_t minutes = 0;
  std::int32_t seconds = 0;
};

struct AppState {
  CurrentDataSet data_set;
  std::int16_t pattern_kind = 0;  // 1 dots, 2 circles, 3 squares
  std::int16_t render_mode = 0;   // 1 full-screen rendering, anything else the preview
  std::int16_t end_of_file = 0;   // 1 after a text read met the end of its file
  DrawingTime drawing_time;
};

}  // namespace dotveil
