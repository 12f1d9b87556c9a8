/*
 * Computes depth maps in memory, passes them to Netpbm as files to be drawn as stereograms, and
 * scores how closely two series of depths agree. The map builders start from an all-zero, far grid
 * and raise levels towards max_level. WritePgm has to put a map on disk before
 * DrawWithPamstereogram runs, because the tools are given only paths. The functions share no
 * mutable state.
 */
#include "batch/peer_stereograms.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "device/glyphs.h"

namespace dotveil::testing {

namespace {

constexpr int kGlyphWidthPx = 8;
constexpr int kGlyphHeightPx = 16;
constexpr double kFilledShare = 0.9;

GreyMap EmptyMap(int width_px, int height_px, int max_level) {
  return {width_px, height_px, max_level,
          std::vector<int>(static_cast<std::size_t>(width_px) * height_px, 0)};
}

}  // namespace

GreyMap SphereMap(int width_px, int height_px) {
  GreyMap map = EmptyMap(width_px, height_px, 255);
  // The shorter side sets the radius, so the ball always fits: 640 x 400 gives 180 pixels. Points
  // at or beyond it stay at 0.
  const double radius = 0.45 * std::min(width_px, height_px);
  for (int y = 0; y < height_px; ++y)
    for (int x = 0; x < width_px; ++x) {
      const double dx = (x - width_px / 2.0) / radius;
      const double dy = (y - height_px / 2.0) / radius;
      const double r2 = dx * dx + dy * dy;
      if (r2 < 1.0)
        map.levels[static_cast<std::size_t>(y) * width_px + x] =
            static_cast<int>(std::lround(255.0 * std::sqrt(1.0 - r2)));
    }
  return map;
}

// Dividing by width_px - 1 makes the last column exactly 65535, so the width must be at least 2.
GreyMap RampMap16(int width_px, int height_px) {
  GreyMap map = EmptyMap(width_px, height_px, 65535);
  for (int y = 0; y < height_px; ++y)
    for (int x = 0; x < width_px; ++x)
      map.levels[static_cast<std::size_t>(y) * width_px + x] =
          static_cast<int>(std::lround(65535.0 * x / (width_px - 1)));
  return map;
}

GreyMap TextMap(const std::string& words, int width_px, int height_px) {
  GreyMap map = EmptyMap(width_px, height_px, 255);
  const int text_width = kGlyphWidthPx * static_cast<int>(words.size());
  // Whole-number division keeps glyph pixels square; the tighter side wins. Eight letters in 640 x
  // 400 give min(576 / 64, 360 / 16) = 9, so left is 32 and top 128. The words must not be empty,
  // since their width is a divisor.
  const int scale =
      std::max(1, std::min(static_cast<int>(kFilledShare * width_px) / text_width,
                           static_cast<int>(kFilledShare * height_px) / kGlyphHeightPx));
  const int left = (width_px - scale * text_width) / 2;
  const int top = (height_px - scale * kGlyphHeightPx) / 2;
  for (int y = 0; y < scale * kGlyphHeightPx; ++y)
    for (int x = 0; x < scale * text_width; ++x) {
      const auto code =
          static_cast<unsigned char>(words[static_cast<std::size_t>(x / scale / kGlyphWidthPx)]);
      const std::uint8_t row = kGlyphs8x16[code][static_cast<std::size_t>(y / scale)];
      // The highest bit of a glyph row is its leftmost pixel.
      if (row & (0x80 >> (x / scale % kGlyphWidthPx)))
        map.levels[static_cast<std::size_t>(top + y) * width_px + left + x] = 255;
    }
  return map;
}

void WritePgm(const std::filesystem::path& path, const GreyMap& map) {
  std::ofstream file(path, std::ios::binary);
  file << "P5\n" << map.width_px << ' ' << map.height_px << '\n' << map.max_level << '\n';
  for (const int level : map.levels) {
    // PGM samples take two bytes, high byte first, once the maximum exceeds 255.
    if (map.max_level > 255) file.put(static_cast<char>(level >> 8));
    file.put(static_cast<char>(level & 0xff));
  }
}

bool DrawWithPamstereogram(const std::filesystem::path& map, const std::string& arguments,
                           const std::filesystem::path& out) {
  // Without pipefail the status would be pamtopng's alone, hiding a failed pamstereogram. The
  // arguments stay unquoted so that several options split into words.
  const std::string command = "set -o pipefail; pamstereogram " + arguments + " '" + map.string() +
                              "' 2>/dev/null | pamtopng > '" + out.string() + "'";
  return std::system(("bash -c \"" + command + "\"").c_str()) == 0;
}

double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const double n = static_cast<double>(a.size());
  double mean_a = 0.0;
  double mean_b = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    mean_a += a[i] / n;
    mean_b += b[i] / n;
  }
  double ab = 0.0;
  double aa = 0.0;
  double bb = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    ab += (a[i] - mean_a) * (b[i] - mean_b);
    aa += (a[i] - mean_a) * (a[i] - mean_a);
    bb += (b[i] - mean_b) * (b[i] - mean_b);
  }
  // Empty series skip both loops and also give 0. The result ignores scale and offset, so grey
  // levels compare directly with depths from 0 to 1.
  return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

}  // namespace dotveil::testing
