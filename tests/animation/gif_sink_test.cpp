// What a GIF keeps of an animation: only the rectangle that changed, a pixel for a frame that
// did not, and colours that stay equal where they were equal, even beyond 256.
#include "animation/gif_sink.h"

#include <gtest/gtest.h>

#include <map>

#include "animation_frames.h"
#include "decoded_animation.h"
#include "support/temp_folder.h"

namespace dotveil {
namespace {

using testing::TempFolder;

RgbFrame Filled(int width, int height, Rgb8 colour) { return RgbFrame(width, height, colour); }

TEST(GifSinkTest, StoresOnlyTheChangedRectangleAndAPixelForAnUnchangedFrame) {
  const TempFolder folder;
  const Rgb8 grey{90, 91, 92};
  const RgbFrame first = Filled(20, 10, grey);
  RgbFrame second = first;  // two changed pixels span columns 3..11, rows 2..6
  second.at(3, 6) = Rgb8{1, 2, 3};
  second.at(11, 2) = Rgb8{200, 100, 50};
  RgbFrame fourth = second;
  fourth.at(19, 9) = grey;  // unchanged: already grey
  fourth.at(5, 8) = Rgb8{7, 8, 9};
  {
    GifSink sink(folder / "a.gif", 12);
    for (const RgbFrame* frame : std::vector<const RgbFrame*>{&first, &second, &second, &fourth})
      sink.Add(*frame);
    sink.Finish();
  }
  const testing::DecodedAnimation decoded = testing::DecodeGif(folder / "a.gif");
  ASSERT_EQ(decoded.frames.size(), 4u);
  EXPECT_EQ(decoded.rects[0], (PixelRect{0, 0, 20, 10}));
  EXPECT_EQ(decoded.rects[1], (PixelRect{3, 2, 9, 5}));
  EXPECT_EQ(decoded.rects[2], (PixelRect{0, 0, 1, 1}));
  EXPECT_EQ(decoded.rects[3], (PixelRect{5, 8, 1, 1}));
  EXPECT_TRUE(decoded.frames[1].values == second.values);
  EXPECT_TRUE(decoded.frames[2].values == second.values);
  EXPECT_TRUE(decoded.frames[3].values == fourth.values);
  // The unchanged frame keeps its own delay: 8, 8, 9, 8 at 12 frames a second.
  EXPECT_EQ(decoded.durations, (std::vector<int>{8, 8, 9, 8}));
}

TEST(GifSinkTest, MoreThan256ColoursMapWithoutDitheringAndTheSameInEveryFrame) {
  const TempFolder folder;
  // 600 colours, each in runs of pixels, so that dithering would split a run.
  const int width = 60;
  const int height = 40;
  RgbFrame many(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) many.at(x, y) = testing::PaletteColour((y * width + x) / 4);
  RgbFrame later = many;
  for (int x = 0; x < width; ++x) later.at(x, 0) = many.at(x, height - 1);
  {
    GifSink sink(folder / "many.gif", 10);
    sink.Add(many);
    sink.Add(later);
    sink.Finish();
  }
  const testing::DecodedAnimation decoded = testing::DecodeGif(folder / "many.gif");
  ASSERT_EQ(decoded.frames.size(), 2u);
  // Each colour drawn shows as one colour, in both frames alike.
  std::map<std::uint32_t, std::uint32_t> shown_as;
  for (std::size_t k = 0; k < 2; ++k) {
    const RgbFrame& drawn = k == 0 ? many : later;
    for (std::size_t i = 0; i < drawn.values.size(); ++i) {
      const auto [entry, inserted] =
          shown_as.try_emplace(ColourKey(drawn.values[i]), ColourKey(decoded.frames[k].values[i]));
      ASSERT_EQ(entry->second, ColourKey(decoded.frames[k].values[i]))
          << "frame " << k << " pixel " << i;
    }
  }
  // Near colours: a palette of 256 keeps every drawn colour close.
  for (std::size_t i = 0; i < many.values.size(); ++i) {
    const Rgb8 a = many.values[i];
    const Rgb8 b = decoded.frames[0].values[i];
    EXPECT_LE(std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue), 96)
        << "pixel " << i;
  }
}

}  // namespace
}  // namespace dotveil
