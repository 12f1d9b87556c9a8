// What the animation tests share: depth maps of a disc moving across the picture, written as
// grey PNG maps, and the frames of an animation as they are shown one after another, a frame
// that the encoder merged with the one before counted by its time.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "../animation/decoded_animation.h"
#include "animation/rgb_frame.h"
#include "sirds/depth_field.h"

namespace dotveil::testing {

inline constexpr int kMapWidthPx = 240;
inline constexpr int kMapHeightPx = 120;
// The disc's rows: the only ones whose depth changes from frame to frame.
inline constexpr int kDiscTopRow = 30;
inline constexpr int kDiscBottomRow = 90;  // past the last

// Frame k's depth: a disc of radius 30 at depth 0.8, its centre 6 pixels further right each frame.
DepthField MovingDiscDepth(int frame, int width_px = kMapWidthPx, int height_px = kMapHeightPx);

// The maps of frames first .. first + count - 1 written as NAME_K.png in folder; their names.
std::vector<std::string> WriteMovingDiscMaps(const std::filesystem::path& folder, int count,
                                             int first = 0, int width_px = kMapWidthPx,
                                             int height_px = kMapHeightPx);

// The frames shown at each frame time of an animation of the given rate: a WebP frame that
// libwebp merged with the one before (an equal frame) counts for every time it lasts.
std::vector<RgbFrame> FramesByTime(const DecodedAnimation& decoded, int fps, int clock);

// Each frame of a .webp, .gif or video as shown, by time.
std::vector<RgbFrame> ShownFrames(const std::filesystem::path& animation, int fps);

// The pixels that differ between two frames of one size, within rows first .. end - 1.
int ChangedPixels(const RgbFrame& a, const RgbFrame& b, int first_row, int end_row);

}  // namespace dotveil::testing
