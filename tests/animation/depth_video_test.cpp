// A depth video written by the video writers and read back as depths: grey levels come back as
// themselves over the largest level, a limited-range video is widened, a file that is no video
// gives one clear line.
#include "animation/depth_video.h"

#include <gtest/gtest.h>

#include "animation/animation_error.h"
#include "animation/video_sink.h"
#include "support/temp_folder.h"

namespace dotveil {
namespace {

using testing::TempFolder;

// Frame k: a ramp of grey levels, shifted by k.
RgbFrame GreyFrame(int width, int height, int k) {
  RgbFrame frame(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto level = static_cast<std::uint8_t>((x * 5 + y * 3 + k * 17) % 256);
      frame.at(x, y) = Rgb8{level, level, level};
    }
  return frame;
}

TEST(DepthVideoTest, GreyFramesComeBackAsDepthsOneAtATime) {
  struct Case {
    const char* name;
    VideoEncoding encoding;
    double tolerance;  // 0: exact
  };
  const std::vector<Case> cases = {
      {"lossless RGB H.264", VideoEncodingFor(AnimationFormat::kMkv, false), 0.0},
      {"lossless VP9", VideoEncodingFor(AnimationFormat::kWebm, false), 0.0},
      // Limited-range luma 16..235 holds 220 levels for 256, rounded on the way in: within a
      // step of 219 (read without widening, black would be 16 / 255 away).
      {"limited-range YUV", VideoEncoding{"matroska", "ffv1", "yuv444p", {}, {}}, 1.0 / 219},
  };
  constexpr int kWidth = 64;
  constexpr int kHeight = 16;
  constexpr int kFrames = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempFolder folder;
    {
      VideoSink sink(folder / "depth", c.encoding, 10);
      for (int k = 0; k < kFrames; ++k) sink.Add(GreyFrame(kWidth, kHeight, k));
      sink.Finish();
    }
    DepthVideo video(folder / "depth");
    EXPECT_EQ(video.frame_rate(), (FrameRate{10, 1}));
    for (int k = 0; k < kFrames; ++k) {
      const std::optional<DepthField> depth = video.Next();
      ASSERT_TRUE(depth) << "frame " << k;
      ASSERT_EQ(depth->width_px(), kWidth);
      ASSERT_EQ(depth->height_px(), kHeight);
      const RgbFrame grey = GreyFrame(kWidth, kHeight, k);
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          const double expected = grey.at(x, y).red / 255.0;
          if (c.tolerance == 0.0)
            ASSERT_EQ(depth->at(x, y), expected) << "frame " << k << " at " << x << ", " << y;
          else
            ASSERT_NEAR(depth->at(x, y), expected, c.tolerance)
                << "frame " << k << " at " << x << ", " << y;
        }
    }
    EXPECT_FALSE(video.Next());
  }
}

TEST(DepthVideoTest, AFileThatIsNoVideoEndsWithOneClearLine) {
  const TempFolder folder;
  folder.Write("notes.mp4", "these are words, not frames\n");
  for (const char* name : {"notes.mp4", "missing.webm", "http:notes.mp4"}) {
    SCOPED_TRACE(name);
    try {
      DepthVideo video(folder / name);
      ADD_FAILURE() << "read as a video";
    } catch (const AnimationError& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.rfind("cannot read " + (folder / name).string() + ": ", 0), 0u) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace dotveil
