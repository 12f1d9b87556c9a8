/*
 * Encodes RGB frames with libavcodec and writes them to a file with libavformat. The constructor
 * only checks that the muxer, encoder and pixel format exist; the first Write calls Open, because
 * the picture size is not known before. Each Write converts its picture into one reused frame, and
 * Encode passes that on and stores whatever packets come out. The converter and the encoder keep
 * the first picture's size, so later pictures must have it too. Close relies on an earlier Write
 * having opened the file.
 */
#include "animation/video_sink.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <string>
#include <utility>

#include "animation/animation_error.h"
#include "animation/ffmpeg_text.h"

namespace dotveil {

namespace {

// Speed against size for VP9: libvpx's faster settings lose nothing in lossless mode.
constexpr char kVp9Speed[] = "4";
// Constant quality for sharing: what the encoders' users take as visually good.
constexpr char kVp9ShareQuality[] = "30";
// The two quality scales differ, 0 to 63 for VP9 and 0 to 51 for 8-bit H.264, so this number
// cannot be compared with the one for VP9. Lower is better in both.
constexpr char kH264ShareQuality[] = "18";

// The descriptor is used without a null check, so the format must be one FFmpeg knows; the sink's
// constructor has already refused unknown names.
const AVPixFmtDescriptor& Descriptor(AVPixelFormat format) { return *av_pix_fmt_desc_get(format); }

bool IsRgb(AVPixelFormat format) { return (Descriptor(format).flags & AV_PIX_FMT_FLAG_RGB) != 0; }

}  // namespace

VideoEncoding VideoEncodingFor(AnimationFormat format, bool share) {
  const bool webm = format == AnimationFormat::kWebm;
  const std::string muxer = webm ? "webm" : format == AnimationFormat::kMp4 ? "mp4" : "matroska";
  // A bit rate of 0 makes crf a pure quality target; with a rate above 0, libvpx would treat that
  // rate as a ceiling.
  if (webm && share)
    return {muxer,
            "libvpx-vp9",
            "yuv420p",
            {{"crf", kVp9ShareQuality}, {"b", "0"}, {"cpu-used", kVp9Speed}, {"row-mt", "1"}},
            {}};
  // The planar RGB layout avoids a conversion to YUV, whose rounding would already change colours
  // before the lossless coding.
  if (webm)
    return {muxer,
            "libvpx-vp9",
            "gbrp",
            {{"lossless", "1"}, {"cpu-used", kVp9Speed}, {"row-mt", "1"}},
            {}};
  // A site can start an .mp4 before it has the whole of it.
  const std::vector<std::pair<std::string, std::string>> share_muxing =
      format == AnimationFormat::kMp4
          ? std::vector<std::pair<std::string, std::string>>{{"movflags", "+faststart"}}
          : std::vector<std::pair<std::string, std::string>>{};
  if (share) return {muxer, "libx264", "yuv420p", {{"crf", kH264ShareQuality}}, share_muxing};
  // A quantiser of 0 is H.264's lossless mode at 8 bits, and the RGB variant of the encoder takes
  // the colours without turning them into YUV.
  return {muxer, "libx264rgb", "rgb24", {{"qp", "0"}}, {}};
}

VideoSink::VideoSink(std::filesystem::path write_to, VideoEncoding encoding, int fps)
    : write_to_(std::move(write_to)), encoding_(std::move(encoding)), fps_(fps) {
  QuietFfmpeg();
  // What is missing is said before any frame is drawn.
  if (!av_guess_format(encoding_.muxer.c_str(), nullptr, nullptr))
    throw AnimationError("cannot write " + write_to_.string() + ": FFmpeg here has no " +
                         encoding_.muxer + " muxer");
  if (!avcodec_find_encoder_by_name(encoding_.encoder.c_str()))
    throw AnimationError("cannot write " + write_to_.string() + ": FFmpeg here has no " +
                         encoding_.encoder + " encoder");
  if (av_get_pix_fmt(encoding_.pixel_format.c_str()) == AV_PIX_FMT_NONE)
    throw AnimationError("cannot write " + write_to_.string() + ": FFmpeg knows no pixel format " +
                         encoding_.pixel_format);
}

VideoSink::~VideoSink() {
  sws_freeContext(converter_);
  av_packet_free(&packet_);
  av_frame_free(&frame_);
  avcodec_free_context(&encoder_);
  // The file handle lives inside the container, so it is closed before the container is freed.
  // After a successful Close it is already null and nothing happens here. The stream belongs to
  // the container and goes with it.
  if (container_) avio_closep(&container_->pb);
  avformat_free_context(container_);
}

void VideoSink::Fail(const std::string& what, int error) const {
  throw AnimationError("cannot write " + write_to_.string() + ": " + what +
                       (error < 0 ? ": " + FfmpegReason(error) : std::string()));
}

void VideoSink::Open(int width_px, int height_px) {
  const AVPixelFormat pixel_format = av_get_pix_fmt(encoding_.pixel_format.c_str());
  const AVPixFmtDescriptor& descriptor = Descriptor(pixel_format);
  // The lowest bit of the combined value is set when either side is odd: 640 | 481 is 993, so
  // yuv420p refuses 640 x 481. Formats without chroma subsampling, such as gbrp, take any parity.
  if ((width_px | height_px) & 1 && (descriptor.log2_chroma_w || descriptor.log2_chroma_h))
    Fail(encoding_.pixel_format + " needs an even width and height, not " +
             std::to_string(width_px) + " x " + std::to_string(height_px),
         0);

  int status =
      avformat_alloc_output_context2(&container_, nullptr, encoding_.muxer.c_str(), nullptr);
  if (status < 0) Fail("FFmpeg could not start the " + encoding_.muxer + " file", status);
  const AVCodec* codec = avcodec_find_encoder_by_name(encoding_.encoder.c_str());
  encoder_ = avcodec_alloc_context3(codec);
  stream_ = avformat_new_stream(container_, nullptr);
  frame_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  if (!encoder_ || !stream_ || !frame_ || !packet_) Fail("out of memory", 0);

  encoder_->width = width_px;
  encoder_->height = height_px;
  encoder_->pix_fmt = pixel_format;
  // One tick lasts one frame, so a frame's number serves directly as its timestamp: at 25 frames a
  // second, frame 50 stands at 2 seconds.
  encoder_->time_base = AVRational{1, fps_};
  encoder_->framerate = AVRational{fps_, 1};
  // These tags tell a player how to turn the samples back into colours, so they must agree with
  // what the converter set up at the end of this method produces: full-range RGB, or limited-range
  // BT.709.
  if (IsRgb(pixel_format)) {
    encoder_->colorspace = AVCOL_SPC_RGB;
    encoder_->color_range = AVCOL_RANGE_JPEG;
    encoder_->color_primaries = AVCOL_PRI_BT709;
    encoder_->color_trc = AVCOL_TRC_IEC61966_2_1;
  } else {
    encoder_->colorspace = AVCOL_SPC_BT709;
    encoder_->color_range = AVCOL_RANGE_MPEG;
    encoder_->color_primaries = AVCOL_PRI_BT709;
    encoder_->color_trc = AVCOL_TRC_BT709;
  }
  // Some containers keep the codec's headers once in the file header instead of in the packets.
  // The encoder must know this before it is opened.
  if (container_->oformat->flags & AVFMT_GLOBALHEADER)
    encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  FfmpegOptions encoder_options(encoding_.encoder_options);
  status = avcodec_open2(encoder_, codec, encoder_options.get());
  if (status < 0) Fail("the " + encoding_.encoder + " encoder refused the video", status);
  // FFmpeg leaves options it does not recognise in the dictionary without failing. Stopping here
  // keeps an ignored "lossless" from silently giving a lossy video.
  if (const std::string unused = encoder_options.Unused(); !unused.empty())
    Fail("the " + encoding_.encoder + " encoder does not take " + unused, 0);

  // Copied only after the encoder is open, since opening it is what fills in the codec headers the
  // muxer needs.
  status = avcodec_parameters_from_context(stream_->codecpar, encoder_);
  if (status < 0) Fail("FFmpeg could not describe the video", status);
  // Only a wish: writing the header may replace this time base with one the container prefers,
  // hence the rescaling in Encode.
  stream_->time_base = encoder_->time_base;
  stream_->avg_frame_rate = encoder_->framerate;
  stream_->r_frame_rate = encoder_->framerate;

  // The muxer opens the file again by this name to move its index to the front.
  const std::string url = FfmpegFileUrl(write_to_.string());
  // The container frees this string with FFmpeg's own allocator, so it has to be a copy made by
  // av_strdup.
  container_->url = av_strdup(url.c_str());
  if (!container_->url) Fail("out of memory", 0);
  FfmpegOptions file_options;
  status = avio_open2(&container_->pb, url.c_str(), AVIO_FLAG_WRITE, nullptr, file_options.get());
  if (status < 0) Fail("the file cannot be made", status);
  FfmpegOptions muxer_options(encoding_.muxer_options);
  status = avformat_write_header(container_, muxer_options.get());
  if (status < 0) Fail("FFmpeg could not begin the " + encoding_.muxer + " file", status);
  if (const std::string unused = muxer_options.Unused(); !unused.empty())
    Fail("the " + encoding_.muxer + " muxer does not take " + unused, 0);

  frame_->format = pixel_format;
  frame_->width = width_px;
  frame_->height = height_px;
  // The format and size set above decide how much is allocated; 0 lets FFmpeg choose the
  // alignment.
  status = av_frame_get_buffer(frame_, 0);
  if (status < 0) Fail("out of memory", status);
  // Same size, so no scaling: only the conversion of the colours to the encoder's layout, exact
  // between the RGB layouts.
  converter_ =
      sws_getContext(width_px, height_px, AV_PIX_FMT_RGB24, width_px, height_px, pixel_format,
                     SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
  if (!converter_) Fail("FFmpeg cannot convert RGB to " + encoding_.pixel_format, 0);
  // Full-range RGB in, limited-range BT.709 out, to match the tags above. Without this call
  // libswscale would use its BT.601 default, and players following the tags would show shifted
  // colours.
  if (!IsRgb(pixel_format))
    sws_setColorspaceDetails(converter_, sws_getCoefficients(SWS_CS_DEFAULT), 1,
                             sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);
}

void VideoSink::Write(const RgbFrame& frame, int frame_number) {
  if (!encoder_) Open(frame.width_px, frame.height_px);
  // The encoder may still hold a reference to the previous picture's buffer. In that case this
  // call gives the frame a new one, so that the pixels written next do not alter a picture still
  // waiting to be encoded.
  const int status = av_frame_make_writable(frame_);
  if (status < 0) Fail("out of memory", status);
  const std::uint8_t* source[1] = {reinterpret_cast<const std::uint8_t*>(frame.values.data())};
  const int source_stride[1] = {frame.width_px * 3};
  sws_scale(converter_, source, source_stride, 0, frame.height_px, frame_->data, frame_->linesize);
  frame_->pts = frame_number;
  Encode(frame_);
}

void VideoSink::Encode(const AVFrame* frame) {
  int status = avcodec_send_frame(encoder_, frame);
  if (status < 0) Fail("the " + encoding_.encoder + " encoder failed", status);
  // One frame may give no packet or several, as the encoder can look ahead. The loop ends with
  // EAGAIN when it wants more input, or with end of file once it is drained; other codes are
  // failures.
  while ((status = avcodec_receive_packet(encoder_, packet_)) >= 0) {
    // From ticks of one frame to the stream's own: with a stream in milliseconds at 25 frames a
    // second, frame 3 becomes 120.
    av_packet_rescale_ts(packet_, encoder_->time_base, stream_->time_base);
    packet_->stream_index = stream_->index;
    status = av_interleaved_write_frame(container_, packet_);
    if (status < 0) Fail("the file took only part of the video", status);
  }
  if (status != AVERROR(EAGAIN) && status != AVERROR_EOF)
    Fail("the " + encoding_.encoder + " encoder failed", status);
}

void VideoSink::Close(int) {
  // Draining comes first, because packets still held in the encoder must be in the file before the
  // trailer completes it.
  Encode(nullptr);
  int status = av_write_trailer(container_);
  if (status < 0) Fail("FFmpeg could not end the " + encoding_.muxer + " file", status);
  // Closing also writes out buffered bytes, so a full disk may show only here.
  status = avio_closep(&container_->pb);
  if (status < 0) Fail("the file took only part of the video", status);
}

}  // namespace dotveil
