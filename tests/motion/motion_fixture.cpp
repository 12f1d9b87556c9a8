/*
 * Draws depth maps of a disc that moves sideways by a fixed step a frame, and reads finished
 * animations back as the frames a viewer would see. The PNG maps are made from the same drawing as
 * the maps in memory, so a test can compare a decoded frame with either. WebP and GIF frames are
 * spread out again by their durations, while video frames are taken as decoded.
 */
#include "motion_fixture.h"

#include <cmath>
#include <cstdint>

#include "animation/frame_sink.h"
#include "animation/frame_timing.h"
#include "pictures/frame_png.h"

namespace dotveil::testing {

namespace {

constexpr int kDiscRadiusPx = 30;
constexpr int kDiscStepPx = 6;
constexpr int kDiscFirstCentrePx = 60;
constexpr double kDiscDepth = 0.8;
// Ticks a second in each format's durations: milliseconds for WebP, hundredths for GIF.
constexpr int kWebpClock = 1000;
constexpr int kGifClock = 100;

}  // namespace

DepthField MovingDiscDepth(int frame, int width_px, int height_px) {
  DepthField field(width_px, height_px);
  // Measured on the standard map and scaled to the size asked; frame 2 has its centre at 60 + 12 =
  // 72 on a map of standard width.
  const int centre_x = (kDiscFirstCentrePx + kDiscStepPx * frame) * width_px / kMapWidthPx;
  const int centre_y = (kDiscTopRow + kDiscBottomRow) / 2 * height_px / kMapHeightPx;
  const int radius = kDiscRadiusPx * height_px / kMapHeightPx;
  for (int y = 0; y < height_px; ++y)
    for (int x = 0; x < width_px; ++x)
      if ((x - centre_x) * (x - centre_x) + (y - centre_y) * (y - centre_y) < radius * radius)
        field.row(y)[static_cast<std::size_t>(x)] = kDiscDepth;
  return field;
}

std::vector<std::string> WriteMovingDiscMaps(const std::filesystem::path& folder, int count,
                                             int first, int width_px, int height_px) {
  std::vector<std::string> names;
  for (int k = first; k < first + count; ++k) {
    const DepthField field = MovingDiscDepth(k, width_px, height_px);
    std::vector<std::uint8_t> levels;
    // Depths 0 to 1 become levels 0 to 255, so the disc's 0.8 is written as 204.
    for (int y = 0; y < height_px; ++y)
      for (const double z : field.row(y))
        levels.push_back(static_cast<std::uint8_t>(std::lround(z * 255)));
    names.push_back((folder / ("disc_" + std::to_string(k) + ".png")).string());
    WriteGreyPng(width_px, height_px, levels, names.back());
  }
  return names;
}

std::vector<RgbFrame> FramesByTime(const DecodedAnimation& decoded, int fps, int clock) {
  std::vector<RgbFrame> frames;
  std::int64_t start = 0;
  for (std::size_t i = 0; i < decoded.frames.size(); ++i) {
    const std::int64_t end = start + decoded.durations[i];
    // Repeats a frame for each frame start that falls before its end: 30 GIF ticks at 10 frames a
    // second cover the starts 0, 10 and 20 and give three.
    while (FrameStart(static_cast<std::int64_t>(frames.size()), fps, clock) < end)
      frames.push_back(decoded.frames[i]);
    start = end;
  }
  return frames;
}

std::vector<RgbFrame> ShownFrames(const std::filesystem::path& animation, int fps) {
  switch (AnimationFormatFor(animation)) {
    case AnimationFormat::kWebp:
      return FramesByTime(DecodeWebp(animation), fps, kWebpClock);
    case AnimationFormat::kGif:
      return FramesByTime(DecodeGif(animation), fps, kGifClock);
    default:
      return DecodeVideo(animation).frames;
  }
}

// Counts over rows from first_row up to but not including end_row. The second frame must be at
// least as large as the first, whose width sets the columns.
int ChangedPixels(const RgbFrame& a, const RgbFrame& b, int first_row, int end_row) {
  int changed = 0;
  for (int y = first_row; y < end_row; ++y)
    for (int x = 0; x < a.width_px; ++x) changed += a.at(x, y) == b.at(x, y) ? 0 : 1;
  return changed;
}

}  // namespace dotveil::testing
