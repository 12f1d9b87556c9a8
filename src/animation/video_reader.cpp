/*
 * Opens a video container, picks its best video stream and pulls decoded frames from it through
 * FFmpeg's send and receive calls. The constructor does the whole setup, so a finished reader has
 * an open decoder. Next first asks the decoder for a frame and feeds it another packet only when
 * it has none ready, reusing one packet and one frame throughout.
 */
#include "animation/video_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

#include "animation/animation_error.h"
#include "animation/ffmpeg_text.h"

namespace dotveil {

VideoReader::VideoReader(const std::filesystem::path& path) : path_(path) {
  QuietFfmpeg();
  FfmpegOptions options;
  int status = avformat_open_input(&container_, FfmpegFileUrl(path.string()).c_str(), nullptr,
                                   options.get());
  if (status < 0) Fail("not a video FFmpeg reads", status);
  status = avformat_find_stream_info(container_, nullptr);
  if (status < 0) Fail("FFmpeg finds no streams in it", status);
  const AVCodec* codec = nullptr;
  stream_index_ = av_find_best_stream(container_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  // A negative index is itself FFmpeg's error code, so it doubles as the reason.
  if (stream_index_ < 0) Fail("it holds no video FFmpeg decodes", stream_index_);
  decoder_ = avcodec_alloc_context3(codec);
  packet_ = av_packet_alloc();
  frame_ = av_frame_alloc();
  if (!decoder_ || !packet_ || !frame_) Fail("out of memory", 0);
  status = avcodec_parameters_to_context(decoder_, container_->streams[stream_index_]->codecpar);
  if (status < 0) Fail("FFmpeg cannot decode its video", status);
  status = avcodec_open2(decoder_, codec, nullptr);
  if (status < 0) Fail("FFmpeg cannot decode its video", status);
}

VideoReader::~VideoReader() {
  av_frame_free(&frame_);
  av_packet_free(&packet_);
  avcodec_free_context(&decoder_);
  avformat_close_input(&container_);
}

void VideoReader::Fail(const std::string& what, int error) const {
  throw AnimationError("cannot read " + path_.string() + ": " + what +
                       (error < 0 ? " (" + FfmpegReason(error) + ")" : std::string()));
}

const AVFrame* VideoReader::Next() {
  for (;;) {
    // This call releases the frame's previous contents first, which is why a returned frame lasts
    // only until the next one is asked for.
    int status = avcodec_receive_frame(decoder_, frame_);
    if (status >= 0) return frame_;
    if (status == AVERROR_EOF) return nullptr;
    if (status != AVERROR(EAGAIN)) Fail("a frame is damaged", status);
    // The decoder wants more: the next packet of the video, or the end.
    if (flushing_) return nullptr;
    status = av_read_frame(container_, packet_);
    if (status == AVERROR_EOF) {
      flushing_ = true;
      // A null packet starts draining: the decoder hands out the frames it was still holding back,
      // then reports the end.
      status = avcodec_send_packet(decoder_, nullptr);
    } else if (status < 0) {
      Fail("the file is damaged", status);
    } else {
      // Packets of other streams, such as sound, are dropped. The decoder keeps its own reference
      // to what it needs, so the packet can be released at once.
      if (packet_->stream_index == stream_index_) status = avcodec_send_packet(decoder_, packet_);
      av_packet_unref(packet_);
    }
    if (status < 0) Fail("a frame is damaged", status);
  }
}

int VideoReader::width_px() const { return decoder_->width; }
int VideoReader::height_px() const { return decoder_->height; }

FrameRate VideoReader::frame_rate() const {
  // FFmpeg answers 0/1 when it has no idea of the rate, so a caller must expect a numerator of 0.
  const AVRational rate =
      av_guess_frame_rate(container_, container_->streams[stream_index_], nullptr);
  return FrameRate{rate.num, rate.den};
}

std::string VideoReader::codec_name() const { return decoder_->codec->name; }

std::string VideoReader::pixel_format_name() const {
  const char* name = av_get_pix_fmt_name(decoder_->pix_fmt);
  return name ? name : "none";
}

}  // namespace dotveil
