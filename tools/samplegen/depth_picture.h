// A depth picture as the sample tool builds it: 320 x 200 depth levels, one byte each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dotveil::samplegen {

inline constexpr int kPictureWidth = 320;
inline constexpr int kPictureHeight = 200;
inline constexpr int kDepthLevels = 16;  // levels 0 (flat background) to 15 (nearest)

class DepthPicture {
 public:
  DepthPicture() : levels_(static_cast<std::size_t>(kPictureWidth) * kPictureHeight, 0) {}
  std::uint8_t& at(int x, int y) {
    return levels_[static_cast<std::size_t>(y) * kPictureWidth + x];
  }
  std::uint8_t at(int x, int y) const {
    return levels_[static_cast<std::size_t>(y) * kPictureWidth + x];
  }

 private:
  std::vector<std::uint8_t> levels_;
};

}  // namespace dotveil::samplegen
