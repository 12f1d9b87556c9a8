// Each writer's file decoded again by its format's own library: the frames, their number, size
// and rate as written, exactly so for the lossless ones.
#include "animation/frame_sink.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "animation/animation_error.h"
#include "animation/video_sink.h"
#include "animation_frames.h"
#include "decoded_animation.h"
#include "support/temp_folder.h"

namespace dotveil {
namespace {

using testing::DecodedAnimation;
using testing::MovingSquare;
using testing::TempFolder;

// Writes short animations through the sinks and decodes the resulting files, so that writer and
// reader are checked against each other from outside. A test derives the format from a name with
// AnimationFormatFor, lets WriteAll run a sink from creation to Finish, and hands the file to
// Decode, whose result is compared with the frames kept in memory. Exact pixels are demanded where
// the format is lossless, and size, rate and count where it is not. The last test goes the other
// way: it feeds sinks bad settings or frames and reads the text of the AnimationError through
// ErrorOf.
constexpr int kWidth = 48;
constexpr int kHeight = 32;
constexpr int kFps = 12;

DecodedAnimation Decode(AnimationFormat format, const std::filesystem::path& path) {
  switch (format) {
    case AnimationFormat::kWebp:
      return testing::DecodeWebp(path);
    case AnimationFormat::kGif:
      return testing::DecodeGif(path);
    // The video containers share one decoder, so a new format that is no video needs its own case
    // above or it lands here.
    default:
      return testing::DecodeVideo(path);
  }
}

void WriteAll(AnimationFormat format, const std::filesystem::path& path,
              const std::vector<RgbFrame>& frames, const FrameSinkOptions& options) {
  const std::unique_ptr<FrameSink> sink = MakeFrameSink(format, path, options);
  for (const RgbFrame& frame : frames) sink->Add(frame);
  // Finish comes after the last Add and before any decoding; the sink is also destroyed on return,
  // so a test opens the file only once its writer is gone.
  sink->Finish();
}

struct LosslessCase {
  const char* name;
  int colours;  // distinct colours of the dots
};

TEST(FrameSinkTest, LosslessFormatsGiveBackEveryFrameExactly) {
  // The output's name picks the format; each file is written under another name, as the host's
  // temporary would be.
  for (const char* output : {"out.webp", "out.GIF", "out.webm", "out.mp4", "out.mkv"}) {
    SCOPED_TRACE(output);
    const TempFolder folder;
    // The format comes from the name while the file is called "partial", so a sink has to rely on
    // the format passed to it and not on the path's extension. "out.GIF" also requires upper case
    // to be accepted.
    const AnimationFormat format = AnimationFormatFor(output);
    const std::vector<RgbFrame> frames = MovingSquare(kWidth, kHeight, 7, 200);
    WriteAll(format, folder / "partial", frames, FrameSinkOptions{kFps, false});
    const DecodedAnimation decoded = Decode(format, folder / "partial");
    // Fatal on purpose: the loop below indexes decoded.frames by the written count and would run
    // past the end if frames were lost.
    ASSERT_EQ(decoded.frames.size(), frames.size());
    for (std::size_t k = 0; k < frames.size(); ++k) {
      EXPECT_EQ(decoded.frames[k].width_px, kWidth);
      EXPECT_EQ(decoded.frames[k].height_px, kHeight);
      // Comparing inside EXPECT_TRUE reports just the frame number on a mismatch, not the pixel
      // values.
      EXPECT_TRUE(decoded.frames[k].values == frames[k].values) << "frame " << k;
    }
    // The decoded fields depend on the format: the loop flag is filled for WebP and GIF, the frame
    // rate for videos.
    if (format == AnimationFormat::kWebp || format == AnimationFormat::kGif)
      EXPECT_TRUE(decoded.loops_for_ever);
    else
      EXPECT_EQ(decoded.rate, (FrameRate{kFps, 1}));
  }
}

TEST(FrameSinkTest, DurationsAverageOneFrameTimeInTheFormatsClock) {
  struct Case {
    const char* output;
    int fps;
    int clock;  // units a second
  };
  // No rate here divides its clock evenly, so equal rounding of every frame would drift. At 12
  // frames a second a GIF frame lasts 8.33 units; 24 frames of 8 make 192, not the 200 wanted, so
  // some must last 9.
  for (const Case& c : {Case{"a.gif", 12, 100}, Case{"a.gif", 7, 100}, Case{"a.webp", 12, 1000},
                        Case{"a.webp", 30, 1000}}) {
    SCOPED_TRACE(std::string(c.output) + " at " + std::to_string(c.fps));
    const TempFolder folder;
    const AnimationFormat format = AnimationFormatFor(c.output);
    // Frames that all differ, so that no encoder merges two.
    const int count = 2 * c.fps;
    WriteAll(format, folder / c.output, MovingSquare(kWidth, kHeight, count, 5),
             FrameSinkOptions{c.fps, false});
    const DecodedAnimation decoded = Decode(format, folder / c.output);
    ASSERT_EQ(decoded.durations.size(), static_cast<std::size_t>(count));
    // Two seconds of frames last two seconds, and no frame differs from 1/fps by a unit or more.
    EXPECT_EQ(std::accumulate(decoded.durations.begin(), decoded.durations.end(), 0), 2 * c.clock);
    for (const int duration : decoded.durations) {
      EXPECT_GE(duration, c.clock / c.fps);
      // Integer division rounded up: (100 + 11) / 12 = 9, while the lower bound 100 / 12 gives 8.
      // At 7 frames a second the bounds are 14 and 15.
      EXPECT_LE(duration, (c.clock + c.fps - 1) / c.fps);
    }
  }
}

TEST(FrameSinkTest, ShareModeWritesYuv420pVideosOfTheSizeRateAndCountAsked) {
  for (const char* output : {"s.webm", "s.mp4", "s.mkv"}) {
    SCOPED_TRACE(output);
    const TempFolder folder;
    const AnimationFormat format = AnimationFormatFor(output);
    WriteAll(format, folder / output, MovingSquare(kWidth, kHeight, 5, 13),
             FrameSinkOptions{25, true});
    // Pixels are not compared in this mode, since yuv420p stores colour at half the width and
    // height and cannot return the frames exactly.
    const DecodedAnimation decoded = Decode(format, folder / output);
    EXPECT_EQ(decoded.pixel_format, "yuv420p");
    EXPECT_EQ(decoded.rate, (FrameRate{25, 1}));
    ASSERT_EQ(decoded.frames.size(), 5u);
    EXPECT_EQ(decoded.frames[0].width_px, kWidth);
    EXPECT_EQ(decoded.frames[0].height_px, kHeight);
  }
}

TEST(FrameSinkTest, LosslessVideosKeepRgbAndWebpAndGifIgnoreShare) {
  struct Case {
    const char* output;
    const char* pixel_format;
  };
  // gbrp is FFmpeg's planar RGB, so no conversion to YUV rounds the colours. The default options
  // must leave sharing off for this to hold.
  for (const Case& c : {Case{"l.webm", "gbrp"}, Case{"l.mp4", "gbrp"}, Case{"l.mkv", "gbrp"}}) {
    SCOPED_TRACE(c.output);
    const TempFolder folder;
    WriteAll(AnimationFormatFor(c.output), folder / c.output, MovingSquare(kWidth, kHeight, 2, 9),
             FrameSinkOptions{});
    EXPECT_EQ(testing::DecodeVideo(folder / c.output).pixel_format, c.pixel_format);
  }
  for (const char* output : {"share.webp", "share.gif"}) {
    SCOPED_TRACE(output);
    const TempFolder folder;
    const std::vector<RgbFrame> frames = MovingSquare(kWidth, kHeight, 3, 9);
    WriteAll(AnimationFormatFor(output), folder / output, frames, FrameSinkOptions{kFps, true});
    const DecodedAnimation decoded = Decode(AnimationFormatFor(output), folder / output);
    ASSERT_EQ(decoded.frames.size(), frames.size());
    // The last frame is the telling one for a GIF, which stores changed rectangles: an error in an
    // earlier frame can carry through to it.
    EXPECT_TRUE(decoded.frames.back().values == frames.back().values);
  }
}

// The message an action's AnimationError carries, or "no error".
template <class Action>
std::string ErrorOf(Action&& action) {
  try {
    action();
  } catch (const AnimationError& error) {
    // Only AnimationError is turned into text; another exception type escapes and fails the test.
    // The message is copied into the returned string before the exception is destroyed.
    return error.what();
  }
  // This text contains none of the expected parts, so an action that wrongly succeeds fails its
  // case.
  return "no error";
}

TEST(FrameSinkTest, WhatCannotBeWrittenEndsWithOneClearMessage) {
  const TempFolder folder;
  const std::filesystem::path path = folder / "out";
  const RgbFrame frame = testing::MovingSquareFrame(kWidth, kHeight, 0, 3);
  const RgbFrame other_size = testing::MovingSquareFrame(kWidth, kHeight + 2, 0, 3);
  const RgbFrame odd_size = testing::MovingSquareFrame(kWidth + 1, kHeight, 0, 3);
  struct Case {
    const char* name;
    // The actions run later, in the loop at the end, and capture by reference, so the folder, path
    // and frames must be declared before them and outlive them.
    std::function<void()> action;
    const char* message;  // a part of the message
  };
  const std::vector<Case> cases = {
      {"unknown extension", [] { AnimationFormatFor("movie.avi"); },
       "movie.avi: an animation's name ends in one of .webp, .gif, .webm, .mp4, .mkv"},
      {"no extension", [] { AnimationFormatFor("movie"); }, "ends in one of"},
      {"missing encoder",
       [&] {
         // Starting from a working encoding and spoiling one field leaves the wrong name as the
         // cause of the failure; the muxer and option cases do the same.
         VideoEncoding encoding = VideoEncodingFor(AnimationFormat::kWebm, false);
         encoding.encoder = "no-such-encoder";
         VideoSink sink(path, encoding, kFps);
       },
       "has no no-such-encoder encoder"},
      {"missing muxer",
       [&] {
         VideoEncoding encoding = VideoEncodingFor(AnimationFormat::kMkv, false);
         encoding.muxer = "no-such-muxer";
         VideoSink sink(path, encoding, kFps);
       },
       "has no no-such-muxer muxer"},
      {"option the encoder lacks",
       [&] {
         VideoEncoding encoding = VideoEncodingFor(AnimationFormat::kMkv, false);
         encoding.encoder_options.emplace_back("no-such-option", "1");
         VideoSink sink(path, encoding, kFps);
         // Adding a frame lets the case accept an error raised either when the sink is made or at
         // its first frame.
         sink.Add(frame);
       },
       "does not take no-such-option"},
      {"no frame a second",
       [&] {
         MakeFrameSink(AnimationFormat::kWebp, path, {0, false});
       },
       "at least 1 frame a second"},
      {"too fast for a GIF",
       [&] {
         // GIF delays are whole hundredths of a second: 50 frames a second is a delay of 2, while
         // 60 would need 1.67.
         MakeFrameSink(AnimationFormat::kGif, path, {60, false});
       },
       "a GIF shows at most 50 frames a second"},
      {"no frames",
       [&] {
         // Creating the sink must succeed here; it is finishing without a frame that has to be
         // refused.
         MakeFrameSink(AnimationFormat::kWebp, path, {kFps, false})->Finish();
       },
       "needs at least one frame"},
      {"frames of two sizes",
       [&] {
         const auto sink = MakeFrameSink(AnimationFormat::kGif, path, {kFps, false});
         sink->Add(frame);
         // The first frame fixes the size. The message counts from 1, so this second Add is "frame
         // 2", with a height of 32 + 2 = 34.
         sink->Add(other_size);
       },
       "frame 2 is 48 x 34 pixels, the first 48 x 32"},
      {"odd size for sharing",
       [&] {
         // Only the width is odd, 48 + 1 = 49, which shows that one odd side is enough to be
         // refused.
         MakeFrameSink(AnimationFormat::kMp4, path, {kFps, true})->Add(odd_size);
       },
       "yuv420p needs an even width and height, not 49 x 32"},
      {"folder that is not there",
       [&] {
         // The folder "none" is never created, and no frame is added, so the error has to come
         // from making the sink.
         MakeFrameSink(AnimationFormat::kGif, folder / "none" / "out", {kFps, false});
       },
       "cannot write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message = ErrorOf(c.action);
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    // A line break would split the message over several lines, so its absence is checked for every
    // case.
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace dotveil
