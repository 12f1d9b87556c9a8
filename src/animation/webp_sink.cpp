/*
 * Builds a lossless, endlessly looping WebP animation with libwebp and writes it to disk in one
 * go. The first Write creates the encoder at that picture's size, and each Write adds a picture
 * with its start time. Close adds the end time, assembles the bytes and stores them. No file is
 * made before Close, so the encoded frames stay in memory until then.
 */
#include "animation/webp_sink.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <cstdio>
#include <string>
#include <utility>

#include "animation/animation_error.h"
#include "animation/frame_timing.h"

namespace dotveil {

namespace {

constexpr int kWebpClock = 1000;  // a WebP animation's times are in milliseconds
// libwebp's own default effort for lossless pictures: random dots gain little from more.
constexpr float kLosslessEffort = 75.0f;
constexpr int kLosslessMethod = 4;

void WriteBytes(const std::filesystem::path& path, const WebPData& data) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw AnimationError("cannot write " + path.string());
  const bool written = std::fwrite(data.bytes, 1, data.size, file) == data.size;
  // The close stands first in the condition so that it runs even after a short write. It also
  // flushes the buffer, where a full disk may first be noticed.
  if (std::fclose(file) != 0 || !written)
    throw AnimationError("cannot write " + path.string() + ": the disk took only part of it");
}

}  // namespace

WebpSink::WebpSink(std::filesystem::path write_to, int fps)
    : write_to_(std::move(write_to)), fps_(fps) {}

// Deleting a null encoder does nothing, which covers a sink that never got a frame.
WebpSink::~WebpSink() { WebPAnimEncoderDelete(encoder_); }

void WebpSink::Fail(const char* what) const {
  std::string reason = what;
  if (encoder_) {
    // libwebp keeps its error text inside the encoder, so there is none to add before that exists.
    const char* detail = WebPAnimEncoderGetError(encoder_);
    if (detail && *detail) reason += std::string(": ") + detail;
  }
  throw AnimationError("cannot write " + write_to_.string() + ": " + reason);
}

void WebpSink::Write(const RgbFrame& frame, int frame_number) {
  if (!encoder_) {
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options)) Fail("libwebp is of another version");
    options.anim_params.loop_count = 0;  // for ever
    encoder_ = WebPAnimEncoderNew(frame.width_px, frame.height_px, &options);
    if (!encoder_) Fail("libwebp could not start an animation");
  }
  WebPConfig config;
  if (!WebPConfigInit(&config)) Fail("libwebp is of another version");
  config.lossless = 1;
  config.quality = kLosslessEffort;
  config.method = kLosslessMethod;
  config.exact = 1;

  WebPPicture picture;
  if (!WebPPictureInit(&picture)) Fail("libwebp is of another version");
  // Must be set before the import, which then fills the ARGB buffer; the YUV one would lose colour
  // before the lossless coding.
  picture.use_argb = 1;
  picture.width = frame.width_px;
  picture.height = frame.height_px;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame.values.data());
  const bool imported = WebPPictureImportRGB(&picture, bytes, frame.width_px * 3) != 0;
  const bool added =
      imported && WebPAnimEncoderAdd(encoder_, &picture,
                                     static_cast<int>(FrameStart(frame_number, fps_, kWebpClock)),
                                     &config) != 0;
  // Released before either failure is thrown, so that the picture's memory is not leaked.
  WebPPictureFree(&picture);
  if (!imported) Fail("out of memory");
  if (!added) Fail("libwebp could not encode a frame");
}

void WebpSink::Close(int frame_count) {
  // The time after the last frame gives the last frame its duration.
  if (!WebPAnimEncoderAdd(encoder_, nullptr,
                          static_cast<int>(FrameStart(frame_count, fps_, kWebpClock)), nullptr))
    Fail("libwebp could not end the animation");
  WebPData data;
  WebPDataInit(&data);
  if (!WebPAnimEncoderAssemble(encoder_, &data)) Fail("libwebp could not assemble the animation");
  // The assembled bytes are C memory with no destructor, so they are cleared both when the write
  // throws and when it succeeds.
  try {
    WriteBytes(write_to_, data);
  } catch (...) {
    WebPDataClear(&data);
    throw;
  }
  WebPDataClear(&data);
}

}  // namespace dotveil
