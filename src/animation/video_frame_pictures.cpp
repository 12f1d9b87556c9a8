/*
 * Turns a decoded FFmpeg frame into either 8-bit RGB colours or a field of depths from 0 to 1.
 * Colours go through libswscale at unchanged size. Depths are read straight from the stored
 * samples, so that a frame of more than 8 bits keeps its finer levels; only palette and Bayer
 * frames are converted to RGB first. Neither function keeps state between calls.
 */
#include "animation/video_frame_pictures.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "animation/animation_error.h"

namespace dotveil {

namespace {

// The weights add up to 1000, so a grey pixel keeps its level: at 200 the weighted sum is 200000,
// the 500 added for rounding makes 200500, and the whole-number division gives 200.
constexpr int kLumaRed = 299;
constexpr int kLumaGreen = 587;
constexpr int kLumaBlue = 114;
constexpr int kLumaWeights = kLumaRed + kLumaGreen + kLumaBlue;
// Limited-range luma at 8 bits: black and the span up to white, scaled with the bit depth.
constexpr int kLimitedBlack = 16;
constexpr int kLimitedSpan = 219;

AVPixelFormat FormatOf(const AVFrame& frame) { return static_cast<AVPixelFormat>(frame.format); }

std::unique_ptr<SwsContext, void (*)(SwsContext*)> ConverterTo(const AVFrame& frame,
                                                               AVPixelFormat to) {
  // The pointer is null when libswscale has no such conversion, so the caller has to test it
  // before use.
  return {
      sws_getContext(frame.width, frame.height, FormatOf(frame), frame.width, frame.height, to,
                     SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr),
      &sws_freeContext};
}

// The samples of component c of row y.
void ReadComponent(const AVFrame& frame, const AVPixFmtDescriptor& descriptor, int c, int y,
                   std::vector<std::uint32_t>& row) {
  const std::uint8_t* planes[4] = {frame.data[0], frame.data[1], frame.data[2], frame.data[3]};
  // The 0 before the element size leaves palette entries as indices, which is why palette frames
  // must not come this way. Samples are written as 32-bit values, so row must already hold
  // frame.width elements.
  av_read_image_line2(row.data(), planes, frame.linesize, &descriptor, 0, y, c, frame.width, 0,
                      sizeof(std::uint32_t));
}

}  // namespace

RgbFrame RgbOfFrame(const AVFrame& frame) {
  RgbFrame picture(frame.width, frame.height);
  const auto converter = ConverterTo(frame, AV_PIX_FMT_RGB24);
  if (!converter) throw AnimationError("FFmpeg cannot convert a frame to RGB");
  // Frames that do not say otherwise are BT.601, as FFmpeg takes them.
  const int colour_space =
      frame.colorspace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : frame.colorspace;
  // The target is full-range RGB. The last three numbers leave the picture unadjusted: brightness
  // 0, and contrast and saturation 1.0 in 16.16 fixed point.
  sws_setColorspaceDetails(converter.get(), sws_getCoefficients(colour_space),
                           frame.color_range == AVCOL_RANGE_JPEG,
                           sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
  std::uint8_t* target[1] = {reinterpret_cast<std::uint8_t*>(picture.values.data())};
  // Rows are packed at three bytes a pixel with no padding, the layout the picture's values must
  // have.
  const int target_stride[1] = {frame.width * 3};
  sws_scale(converter.get(), frame.data, frame.linesize, 0, frame.height, target, target_stride);
  return picture;
}

DepthField DepthOfFrame(const AVFrame& frame) {
  const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(FormatOf(frame));
  if (!descriptor || descriptor->flags & AV_PIX_FMT_FLAG_FLOAT)
    throw AnimationError("a depth video's frames must hold whole-number levels");
  // A palette or a mosaic of a camera's sensor is read through its colours.
  if (descriptor->flags & (AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BAYER)) {
    const RgbFrame colours = RgbOfFrame(frame);
    DepthField depth(frame.width, frame.height);
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        const Rgb8 c = colours.at(x, y);
        const int luma =
            (kLumaRed * c.red + kLumaGreen * c.green + kLumaBlue * c.blue + kLumaWeights / 2) /
            kLumaWeights;
        depth.at(x, y) = luma / 255.0;
      }
    return depth;
  }
  const int bits = descriptor->comp[0].depth;
  const double largest = static_cast<double>((std::uint64_t{1} << bits) - 1);
  const bool rgb = descriptor->flags & AV_PIX_FMT_FLAG_RGB;
  const bool limited = !rgb && frame.color_range == AVCOL_RANGE_MPEG;
  // The 8-bit limits are shifted up with the depth: at 10 bits black is 16 << 2 = 64 and the span
  // 219 << 2 = 876, so white is 940.
  const double black = limited ? kLimitedBlack << (bits - 8) : 0.0;
  const double span = limited ? kLimitedSpan << (bits - 8) : largest;

  DepthField depth(frame.width, frame.height);
  const auto width = static_cast<std::size_t>(frame.width);
  std::vector<std::uint32_t> red(width);
  std::vector<std::uint32_t> green(width);
  std::vector<std::uint32_t> blue(width);
  for (int y = 0; y < frame.height; ++y) {
    const std::span<double> row = depth.row(y);
    ReadComponent(frame, *descriptor, 0, y, red);
    if (!rgb) {
      // Samples may lie outside the limited range; the clamp puts those below black at 0 and those
      // above white at 1.
      for (std::size_t x = 0; x < width; ++x)
        row[x] = std::clamp((red[x] - black) / span, 0.0, 1.0);
      continue;
    }
    ReadComponent(frame, *descriptor, 1, y, green);
    ReadComponent(frame, *descriptor, 2, y, blue);
    for (std::size_t x = 0; x < width; ++x) {
      // Summed in 64 bits, since samples arrive as 32-bit values and one of more than 22 bits
      // times 1000 could overflow.
      const std::uint64_t weighted = std::uint64_t{kLumaRed} * red[x] +
                                     std::uint64_t{kLumaGreen} * green[x] +
                                     std::uint64_t{kLumaBlue} * blue[x];
      row[x] = static_cast<double>((weighted + kLumaWeights / 2) / kLumaWeights) / largest;
    }
  }
  return depth;
}

}  // namespace dotveil
