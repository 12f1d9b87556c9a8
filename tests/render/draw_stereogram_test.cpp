// Drawing a data set's stereogram end to end: planes from their files, the render mode, the
// drawing time, the bell and the keys that wait for the viewer.
#include <gtest/gtest.h>

#include "palette/palette_schemes.h"
#include "render/stereogram_renderer.h"
#include "render_fixture.h"

namespace dotveil {
namespace {

using testing::KnownPattern;

TEST(MeasureDrawingTimeTest, SplitsTheRoundedSecondsIntoMinutesAndSeconds) {
  struct Case {
    float first;
    float second;
    DrawingTime expected;  // start, elapsed, minutes, seconds
  };
  const Case cases[] = {
      {0.0f, 59.0f, {0, 59, 0, 59}},
      {0.0f, 60.0f, {0, 60, 1, 0}},
      {0.0f, 125.0f, {0, 125, 2, 5}},
      {100.6f, 160.4f, {101, 59, 0, 59}},
      {100.5f, 200.5f, {100, 100, 1, 40}},  // halves go to the even neighbour
      {101.5f, 161.5f, {102, 60, 1, 0}},
      {3600.25f, 3600.3f, {3600, 0, 0, 0}},
      // Past midnight the clock starts again from 0; the drawing still took a few seconds.
      {86395.0f, 4.0f, {86395, 9, 0, 9}},
      {86399.6f, 0.2f, {86400, 0, 0, 0}},
      {86000.0f, 130.0f, {86000, 530, 8, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first << " -> " << c.second);
    const DrawingTime time = MeasureDrawingTime(c.first, c.second);
    EXPECT_EQ(time.start, c.expected.start);
    EXPECT_EQ(time.elapsed, c.expected.elapsed);
    EXPECT_EQ(time.minutes, c.expected.minutes);
    EXPECT_EQ(time.seconds, c.expected.seconds);
  }
}

class DrawStereogramTest : public ::testing::Test, public testing::RenderFixture {
 protected:
  void SetUp() override {
    ApplyStandardPalette(device(), table_);
    FillKnownPattern();
    state_.data_set.plane_names[0] = "SHAPE.d1";
    state_.data_set.plane_names[1] = "SHAPE.d2";
  }
  void SavePlanes() {
    SaveDepthPlane(device(), "SHAPE.d1", plane1_);
    SaveDepthPlane(device(), "SHAPE.d2", plane2_);
  }

  AppState state_;
  PaletteTable table_;
  DepthPlane plane1_;
  DepthPlane plane2_;
};

TEST_F(DrawStereogramTest, ZeroPlanesLeaveThePatternAndStoreTheTime) {
  SavePlanes();
  for (std::int16_t mode : {std::int16_t{1}, std::int16_t{0}}) {
    SCOPED_TRACE(mode);
    state_.render_mode = mode;
    state_.drawing_time = {};
    host().SetClock(10060, 5980);  // 100.6 s, then 160.4 s
    host().QueueKey("E");
    const int bells_before = host().bells();
    DrawStereogram(device(), state_, table_);
    EXPECT_TRUE(ChangesFromKnownPattern().empty());
    EXPECT_EQ(state_.drawing_time.start, 101);
    EXPECT_EQ(state_.drawing_time.elapsed, 59);
    EXPECT_EQ(state_.drawing_time.minutes, 0);
    EXPECT_EQ(state_.drawing_time.seconds, 59);
    EXPECT_EQ(host().bells(), bells_before + 1);
    EXPECT_EQ(host().keys_left(), 0u);
  }
}

TEST_F(DrawStereogramTest, RenderModeOneDrawsFullScreenAndAnyOtherThePreview) {
  plane1_.at(100, 2) = 3;  // full screen: rows 5 and 6; preview: row 142
  SavePlanes();
  struct Case {
    std::int16_t mode;
    int changed_row;
  };
  for (const Case& c : {Case{1, 5}, Case{0, 142}, Case{2, 142}, Case{-1, 142}}) {
    SCOPED_TRACE(c.mode);
    FillKnownPattern();
    state_.render_mode = c.mode;
    host().QueueKey("E");
    DrawStereogram(device(), state_, table_);
    const auto changes = ChangesFromKnownPattern();
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.begin()->first.second, c.changed_row);
  }
}

TEST_F(DrawStereogramTest, PlanesComeFromTheirOwnFiles) {
  plane2_.at(100, 0) = 2;  // full screen: picture row 101 at screen rows 241 and 242
  SavePlanes();
  state_.render_mode = 1;
  host().QueueKey("E");
  DrawStereogram(device(), state_, table_);
  for (const auto& [point, colour] : ChangesFromKnownPattern()) {
    EXPECT_TRUE(point.second == 241 || point.second == 242) << point.second;
    EXPECT_EQ(colour, KnownPattern(point.first - 2, point.second));
  }
  EXPECT_EQ(ChangesFromKnownPattern().size(), 12u);  // blocks from columns 200, 120 and 40
}

TEST_F(DrawStereogramTest, PlaneTwoIsLoadedFirst) {
  state_.data_set.plane_names[0] = "missing.d1";  // would be 53
  state_.data_set.plane_names[1] = "sub/dir.d2";  // a name with a directory part: 64
  try {
    DrawStereogram(device(), state_, table_);
    FAIL() << "a data set without plane files was drawn";
  } catch (const DeviceError& error) {
    EXPECT_EQ(error.number(), error_number::kBadFileName);
  }
  EXPECT_EQ(host().bells(), 0);
}

TEST_F(DrawStereogramTest, AMissingPlaneFileIsReported) {
  SaveDepthPlane(device(), "SHAPE.d2", plane2_);
  try {
    DrawStereogram(device(), state_, table_);
    FAIL() << "a data set without its plane 1 file was drawn";
  } catch (const DeviceError& error) {
    EXPECT_EQ(error.number(), error_number::kFileNotFound);
  }
  EXPECT_TRUE(ChangesFromKnownPattern().empty());
}

TEST_F(DrawStereogramTest, AKeyTypedDuringTheDrawingActsRightAfterTheBell) {
  SavePlanes();
  state_.render_mode = 1;
  host().QueueKey("2");
  host().QueueKey("E");
  DrawStereogram(device(), state_, table_);
  EXPECT_EQ(host().bells(), 1);  // the drawing's bell only: "2" was taken
  for (int entry = 0; entry < kPaletteTableEntries; ++entry) {
    EXPECT_GE(table_.red(entry), 1);  // scheme 2 never gives a level of 0
    EXPECT_GE(table_.green(entry), 1);
    EXPECT_GE(table_.blue(entry), 1);
  }
}

}  // namespace
}  // namespace dotveil
