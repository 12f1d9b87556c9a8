// The code page 437 single-line box-drawing characters the screens are framed with.
#pragma once

namespace dotveil::box {

// The casts are needed because a char may be signed, making these values negative; compare them
// with chars, not with plain 0xC4. Left and right tees are named for their frame side, the down
// tee for its stem.
inline constexpr char kHorizontal = static_cast<char>(0xC4);
inline constexpr char kVertical = static_cast<char>(0xB3);
inline constexpr char kTopLeft = static_cast<char>(0xDA);
inline constexpr char kTopRight = static_cast<char>(0xBF);
inline constexpr char kBottomLeft = static_cast<char>(0xC0);
inline constexpr char kBottomRight = static_cast<char>(0xD9);
inline constexpr char kDownTee = static_cast<char>(0xC2);
inline constexpr char kUpTee = static_cast<char>(0xC1);
inline constexpr char kLeftTee = static_cast<char>(0xC3);
inline constexpr char kRightTee = static_cast<char>(0xB4);

}  // namespace dotveil::box
