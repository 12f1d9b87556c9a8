// Depth maps the tests make themselves (a sphere, a 16-bit ramp, hidden text in the program's own
// font), and the stereograms Netpbm's pamstereogram draws of them, made at run time.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace dotveil::testing {

struct GreyMap {
  int width_px = 0;
  int height_px = 0;
  int max_level = 255;      // 255 or 65535
  std::vector<int> levels;  // row by row, white near

  double DepthAt(int x, int y) const {
    return static_cast<double>(levels[static_cast<std::size_t>(y) * width_px + x]) / max_level;
  }
};

// A raised hemisphere filling most of the picture's height, on the far plane.
GreyMap SphereMap(int width_px, int height_px);
// 16-bit levels rising from far at the left edge to near at the right.
GreyMap RampMap16(int width_px, int height_px);
// The words as a raised plane, in the program's 8 x 16 font scaled by a whole number to fill
// most of the picture's width.
GreyMap TextMap(const std::string& words, int width_px, int height_px);

// The map as a binary PGM (a PNM depth map pamstereogram reads).
void WritePgm(const std::filesystem::path& path, const GreyMap& map);

// Runs "pamstereogram ARGUMENTS MAP | pamtopng > OUT"; false when either tool fails or is missing.
bool DrawWithPamstereogram(const std::filesystem::path& map, const std::string& arguments,
                           const std::filesystem::path& out);

// Pearson's correlation of two equally long series (0 when either is constant).
double Correlation(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace dotveil::testing
