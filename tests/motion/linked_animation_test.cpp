// An animation of a disc moving across the picture, drawn with calm dots and with fresh dots and
// compared with its frames drawn one by one as stills from the same seed: rows whose depth stays
// keep every dot, the rows the disc moves through change far fewer dots than the stills do, and
// every frame of a WebP and of a GIF decodes against its own map as a still does.
#include "motion/linked_animation.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "linked/linked_check.h"
#include "motion/frame_sources.h"
#include "motion_fixture.h"
#include "sirds/colour_key.h"
#include "support/temp_folder.h"

namespace dotveil {
namespace {

constexpr int kFrames = 8;
constexpr int kFps = 12;
// The calm animation may change at most this share of the dots that the stills change: 700 where
// they change 1000.
constexpr double kMostChangedShare = 0.7;

// The animations and the stills all take their size and seed from here. With different seeds the
// dots would differ everywhere and the comparison would mean nothing.
AnimationSettings DiscSettings(bool fresh_dots) {
  AnimationSettings settings;
  settings.linked.size = PictureSize{testing::kMapWidthPx, testing::kMapHeightPx};
  settings.linked.seed = 20240611;
  settings.sink.fps = kFps;
  settings.fresh_dots = fresh_dots;
  settings.frames_expected = kFrames;
  return settings;
}

DepthFrames DiscFrames() {
  // The position is held behind a shared pointer, so a copy of the returned function goes on from
  // the same frame instead of starting again. Each call of DiscFrames starts a new sequence.
  auto next = std::make_shared<int>(0);
  return [next]() -> std::optional<DepthField> {
    if (*next == kFrames) return std::nullopt;
    return testing::MovingDiscDepth((*next)++);
  };
}

// Turns a decoded frame's colours into single keys, value by value in the same order, as the grid
// that CheckLinkedStereogram takes.
ColourGrid KeysOf(const RgbFrame& frame) {
  ColourGrid grid(frame.width_px, frame.height_px);
  for (std::size_t i = 0; i < frame.values.size(); ++i)
    grid.values[i] = ColourKey(frame.values[i].red, frame.values[i].green, frame.values[i].blue);
  return grid;
}

std::vector<RgbFrame> DrawnAnimation(const std::filesystem::path& output, bool fresh_dots) {
  const int count = DrawLinkedAnimation(DiscFrames(), {}, DiscSettings(fresh_dots), output);
  // EXPECT and not ASSERT, because GoogleTest's fatal assertions can't be used in a function that
  // returns a value.
  EXPECT_EQ(count, kFrames);
  return testing::ShownFrames(output, kFps);
}

TEST(LinkedAnimationTest, CalmDotsKeepStillRowsAndChangeFarFewerDotsThanStills) {
  const testing::TempFolder folder;
  const std::vector<RgbFrame> calm = DrawnAnimation(folder / "calm.webp", false);
  const std::vector<RgbFrame> fresh = DrawnAnimation(folder / "fresh.webp", true);
  ASSERT_EQ(calm.size(), static_cast<std::size_t>(kFrames));
  ASSERT_EQ(fresh.size(), static_cast<std::size_t>(kFrames));
  const AnimationSettings settings = DiscSettings(false);
  std::vector<RgbFrame> stills;
  // Each still is drawn on its own from its map with the same settings, so nothing carries over
  // from the frame before. This is the measure for how many dots change without calm dots.
  for (int k = 0; k < kFrames; ++k)
    stills.push_back(FrameOfLinkedPicture(RenderLinkedPicture(
        testing::MovingDiscDepth(k), *settings.linked.size, settings.linked, settings.pattern)));
  EXPECT_EQ(calm.front().values, stills.front().values);  // the first frame is a still
  const int height = testing::kMapHeightPx;
  int calm_changed = 0, stills_changed = 0, fresh_still_rows = 0;
  // Starts at 1 because each frame is compared with the one before, which makes seven pairs from
  // eight frames.
  for (int k = 1; k < kFrames; ++k) {
    SCOPED_TRACE(k);
    // The rows above the disc, and then those below it, have the same depth in all the frames, so
    // not one pixel may differ there.
    EXPECT_EQ(testing::ChangedPixels(calm[k - 1], calm[k], 0, testing::kDiscTopRow), 0);
    EXPECT_EQ(testing::ChangedPixels(calm[k - 1], calm[k], testing::kDiscBottomRow, height), 0);
    // Counted over the same rows in which the calm animation must not change at all, to show that
    // this is the work of calm dots and not of the picture.
    fresh_still_rows += testing::ChangedPixels(fresh[k - 1], fresh[k], 0, testing::kDiscTopRow);
    calm_changed +=
        testing::ChangedPixels(calm[k - 1], calm[k], testing::kDiscTopRow, testing::kDiscBottomRow);
    stills_changed += testing::ChangedPixels(stills[k - 1], stills[k], testing::kDiscTopRow,
                                             testing::kDiscBottomRow);
  }
  // Without this, an animation that stood still would pass the upper limit below.
  EXPECT_GT(calm_changed, 0);
  EXPECT_LE(calm_changed, kMostChangedShare * stills_changed)
      << calm_changed << " dots changed against " << stills_changed << " of the stills";
  EXPECT_GT(fresh_still_rows, 0);  // fresh dots sparkle even where the depth stays
}

TEST(LinkedAnimationTest, EveryFrameOfAWebpAndAGifDecodesAgainstItsMap) {
  const testing::TempFolder folder;
  for (const char* name : {"disc.webp", "disc.gif"}) {
    SCOPED_TRACE(name);
    const std::vector<RgbFrame> frames = DrawnAnimation(folder / name, false);
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(kFrames));
    for (int k = 0; k < kFrames; ++k) {
      SCOPED_TRACE(k);
      ASSERT_EQ(frames[k].width_px, testing::kMapWidthPx);
      ASSERT_EQ(frames[k].height_px, testing::kMapHeightPx);
      // The keys come from the pixels read back out of the file, so colour changes in storing that
      // broke the links between dots would show here. Each frame is checked against the map of its
      // own number.
      const DepthCheck check = CheckLinkedStereogram(KeysOf(frames[k]), testing::MovingDiscDepth(k),
                                                     DiscSettings(false).linked.geometry);
      EXPECT_TRUE(check.ShapeShows());
    }
  }
}

TEST(LinkedAnimationTest, EqualFramesKeepTheirNumberAndTimes) {
  // The same map three times, then the next: libwebp stores the equal frames as one longer frame.
  const testing::TempFolder folder;
  int next = 0;
  // Gives map 0 on the first three calls and map 1 on the fourth, then ends. The counter is held
  // by reference so that the loop below can set it back.
  const DepthFrames frames = [&next]() -> std::optional<DepthField> {
    if (next == 4) return std::nullopt;
    return testing::MovingDiscDepth(next++ < 3 ? 0 : 1);
  };
  for (const char* name : {"equal.webp", "equal.gif", "equal.mkv"}) {
    SCOPED_TRACE(name);
    // The source is used up after each file; without this the next format would get no frames.
    next = 0;
    EXPECT_EQ(DrawLinkedAnimation(frames, {}, DiscSettings(false), folder / name), 4);
    // Splits a merged frame up again by time: 250 ms at 12 frames a second covers the starts at 0,
    // about 83 and about 167 ms, and so counts as three.
    const std::vector<RgbFrame> shown = testing::ShownFrames(folder / name, kFps);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].values, shown[2].values);
    // The last map differs, so its frame must not be swallowed by the equal ones before it.
    EXPECT_NE(shown[2].values, shown[3].values);
  }
}

TEST(LinkedAnimationTest, NoFrameLeavesTheOutputAsItWasAndNoTemporary) {
  const testing::TempFolder folder;
  // The output exists beforehand, so the test can tell a file left alone from one emptied or
  // removed.
  folder.Write("kept.webp", "what was there");
  const DepthFrames none = [] { return std::optional<DepthField>(); };
  EXPECT_THROW(DrawLinkedAnimation(none, {}, DiscSettings(false), folder / "kept.webp"),
               std::runtime_error);
  // Two maps are handed over and the third call throws, so the failure comes in the middle of the
  // animation and not before its first frame.
  int failing_after = 0;
  const DepthFrames failing = [&failing_after]() -> std::optional<DepthField> {
    if (failing_after++ == 2) throw std::runtime_error("the third map is damaged");
    return testing::MovingDiscDepth(0);
  };
  EXPECT_THROW(DrawLinkedAnimation(failing, {}, DiscSettings(false), folder / "kept.webp"),
               std::runtime_error);
  const std::vector<std::uint8_t> kept = folder.Read("kept.webp");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "what was there");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
    ++entries;
  // Only kept.webp may be in the folder; a temporary left by either failure would raise the count.
  EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace dotveil
