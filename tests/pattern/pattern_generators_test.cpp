// The three background patterns: the strip repeated every 80 columns, the colours, the random
// draws element by element, and the clock seeding.
#include "pattern/pattern_generators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "palette/palette_schemes.h"
#include "support/error_number_of.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace dotveil {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kTenOClock = 10 * 60 * 60 * 100;  // in hundredths

// The reference rules, computed independently of the program's helpers.
int ReferenceColour(RandomGenerator& random, int row) {
  const double base = std::nearbyint(5.0 * random.RandomNumber() + 1.0);
  return static_cast<int>(
      std::nearbyint(random.RandomNumber() * static_cast<double>(row) / 64.0 + base));
}
struct ReferenceElement {
  int x = 0;
  int y = 0;
  int colour = 0;
};
ReferenceElement NextReferenceElement(RandomGenerator& random) {
  ReferenceElement element;
  element.x = static_cast<int>(std::floor(100.0 * random.RandomNumber() + 1.0));
  element.y = static_cast<int>(std::floor(478.0 * random.RandomNumber() + 1.0));
  element.colour = ReferenceColour(random, element.y);
  return element;
}

// One device and its screen, generated at a given time of day.
struct Generated {
  explicit Generated(int pattern_kind, int hundredths = kTenOClock) {
    host.SetClock(hundredths);
    seeded = device.random();
    seeded.SeedRandom(static_cast<float>(hundredths / 100.0));
    BuildPattern(device, table, pattern_kind);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) pixels.push_back(device.ReadPixel(x, y));
  }
  int At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * kWidth + x]; }

  testing::TestHost host;
  testing::TempFolder folder;
  Device device{host, folder.path()};
  PaletteTable table;
  RandomGenerator seeded;  // the generator as the clock seeded it
  std::vector<int> pixels;
};

TEST(PatternGeneratorsTest, EveryKindRepeatsItsStripEveryEightyColumns) {
  for (int kind = 1; kind <= 3; ++kind) {
    Generated pattern(kind);
    EXPECT_EQ(pattern.device.screen().mode(), ScreenMode::Graphics640x480);
    int mismatches = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = kPatternStripWidthPx; x < kWidth; ++x)
        mismatches += pattern.At(x, y) != pattern.At(x % kPatternStripWidthPx, y);
    EXPECT_EQ(mismatches, 0) << "kind " << kind;
  }
}

TEST(PatternGeneratorsTest, EveryKindLeavesStandardSchemeInTableAndOnScreen) {
  for (int kind = 1; kind <= 3; ++kind) {
    Generated pattern(kind);
    for (int i = 1; i < 16; ++i) {
      const Rgb6 expected = StandardPaletteColour(i);
      EXPECT_EQ(pattern.device.screen().palette_entry(i), expected) << kind << ": " << i;
      EXPECT_EQ(pattern.table.red(i), expected.red);
      EXPECT_EQ(pattern.table.green(i), expected.green);
      EXPECT_EQ(pattern.table.blue(i), expected.blue);
    }
    EXPECT_EQ(pattern.device.screen().palette_entry(0), (Rgb6{0, 0, 0}));
  }
}

TEST(PatternGeneratorsTest, DotsFollowTheColourRulePixelByPixel) {
  Generated dots(1);
  RandomGenerator reference = dots.seeded;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kPatternStripWidthPx; ++x) {
      const int colour = ReferenceColour(reference, y);
      ASSERT_EQ(dots.At(x, y), colour) << x << "," << y;
      ASSERT_GE(colour, 1);
      ASSERT_LE(colour, y <= 32 ? 6 : 13) << x << "," << y;
    }
  EXPECT_EQ(dots.device.random().state(), reference.state()) << "two numbers per pixel";
}

TEST(PatternGeneratorsTest, CirclesAndSquaresDrawTheirElementCountWithinTheColours) {
  struct Case {
    int kind;
    int elements;
  };
  for (const Case c : {Case{2, 3000}, Case{3, 2000}}) {
    Generated pattern(c.kind);
    RandomGenerator reference = pattern.seeded;
    for (int i = 0; i < 4 * c.elements; ++i) reference.RandomNumber();
    EXPECT_EQ(pattern.device.random().state(), reference.state())
        << "kind " << c.kind << ": four numbers per element";

    int uncovered = 0;
    for (int colour : pattern.pixels) {
      ASSERT_GE(colour, 0);
      ASSERT_LE(colour, 13) << "kind " << c.kind;
      uncovered += colour == 0;
    }
    EXPECT_GT(uncovered, 0) << "kind " << c.kind;
  }
}

// The element drawn last lies on top of all others, so where it reaches the strip (field
// columns 10 to 89) it shows whole, 10 columns to the left.
TEST(PatternGeneratorsTest, LastElementShowsOnTopAtItsPlaceInTheStrip) {
  for (int kind : {2, 3}) {
    const int count = kind == 2 ? 3000 : 2000;
    // A time of day whose last element reaches well into the strip.
    int hundredths = kTenOClock;
    ReferenceElement last;
    for (;; hundredths += 100) {
      RandomGenerator reference;
      reference.SeedRandom(static_cast<float>(hundredths / 100.0));
      for (int i = 0; i < count; ++i) last = NextReferenceElement(reference);
      if (last.x >= 12 && last.x <= 80) break;
    }
    Generated pattern(kind, hundredths);

    // The element alone, on a screen of its own.
    testing::TestHost host;
    Device alone(host, pattern.folder.path());
    alone.SetScreenMode(ScreenMode::Graphics640x480);
    if (kind == 2)
      alone.DrawCircle(last.x, last.y, 5.0, last.colour);
    else
      alone.DrawLine(last.x, last.y, last.x + 8, last.y + 8, last.colour, LineShape::FilledBox);

    int covered = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 10; x <= 89; ++x) {
        if (alone.ReadPixel(x, y) == 0) continue;
        ++covered;
        for (int copy = x - 10; copy < kWidth; copy += kPatternStripWidthPx)
          ASSERT_EQ(pattern.At(copy, y), last.colour) << "kind " << kind << " at " << copy;
      }
    EXPECT_GT(covered, 0);
    if (kind == 3) {
      EXPECT_EQ(covered, 81 - 9 * (last.y + 8 > 479 ? last.y + 8 - 479 : 0));
    }
  }
}

TEST(PatternGeneratorsTest, SameTimeOfDayGivesSamePatternOtherTimesOthers) {
  for (int kind = 1; kind <= 3; ++kind) {
    Generated first(kind, kTenOClock);
    Generated again(kind, kTenOClock);
    Generated later(kind, kTenOClock + 100);
    EXPECT_EQ(first.pixels, again.pixels) << "kind " << kind;
    EXPECT_NE(first.pixels, later.pixels) << "kind " << kind;
  }
}

TEST(PatternGeneratorsTest, TwoGenerationsInARowDiffer) {
  testing::TestHost host;
  testing::TempFolder folder;
  Device device(host, folder.path());
  PaletteTable table;
  host.SetClock(kTenOClock, 37);
  for (int kind = 1; kind <= 3; ++kind) {
    BuildPattern(device, table, kind);
    const Frame first = device.screen().CurrentFrame();
    const std::vector<std::uint8_t> before(first.pixels.begin(), first.pixels.end());
    BuildPattern(device, table, kind);
    const Frame second = device.screen().CurrentFrame();
    EXPECT_NE(before, std::vector<std::uint8_t>(second.pixels.begin(), second.pixels.end()))
        << "kind " << kind;
  }
}

// The strip and its copies need the 640 x 480 screen: on the small one, which they do not fit,
// each generator stops with error 5.
TEST(PatternGeneratorsTest, GeneratorsOnTheSmallScreenStopWithErrorFive) {
  for (const auto generate : {GenerateDotPattern, GenerateCirclePattern, GenerateSquarePattern}) {
    testing::TestHost host;
    testing::TempFolder folder;
    Device device(host, folder.path());
    PaletteTable table;
    device.SetScreenMode(ScreenMode::Graphics320x200);
    EXPECT_EQ(testing::ErrorNumberOf([&] { generate(device, table); }), 5);
    EXPECT_EQ(device.screen().mode(), ScreenMode::Graphics320x200);
  }
}

// A host whose steady clock moves on a second at every look, so that each turn the device gives
// it is a full one: it notes how many pixels of the screen are painted at each turn.
class TurnWatchingHost : public testing::TestHost {
 public:
  std::chrono::steady_clock::time_point SteadyNow() override {
    return now_ += std::chrono::seconds(1);
  }
  void PumpEvents(KeyQueue& keys) override {
    if (!device_ || device_->screen().mode() != ScreenMode::Graphics640x480) return;
    const std::span<const std::uint8_t> pixels = device_->screen().GraphicsPixels();
    painted_.push_back(std::count_if(pixels.begin(), pixels.end(), [](auto p) { return p != 0; }));
    if (press_f10_ && painted_.back() > 0) keys.Push(ScanKey(scan::kF10));
  }
  void Watch(Device& device) { device_ = &device; }
  // F10 comes at the first turn with pixels painted.
  void PressF10WhenPainted() { press_f10_ = true; }
  // The turns while the first picture grows, until the screen is cleared for the copies (or to
  // the end): those with some but not yet all of the pixels painted there.
  int TurnsWhileDrawing() const {
    int turns = 0;
    for (std::size_t i = 0; i < painted_.size(); ++i) {
      if (i > 0 && painted_[i] < painted_[i - 1]) break;
      turns += painted_[i] > 0;
    }
    return turns;
  }

 private:
  std::chrono::steady_clock::time_point now_{};
  Device* device_ = nullptr;
  bool press_f10_ = false;
  std::vector<std::ptrdiff_t> painted_;
};

// A device on such a host at ten o'clock.
struct WatchedDevice {
  WatchedDevice() {
    host.SetClock(kTenOClock);
    host.Watch(device);
  }
  TurnWatchingHost host;
  testing::TempFolder folder;
  Device device{host, folder.path()};
  PaletteTable table;
};

// The host (and with it F10) gets its turn about every 4096 pixels drawn, as when each pixel is
// plotted on its own: dots are 80 x 480 pixels, circles 32 points and squares 81 pixels.
TEST(PatternGeneratorsTest, TheHostGetsItsTurnWhileEveryKindIsDrawn) {
  struct Case {
    int kind;
    int pixel_steps;
  };
  for (const Case c : {Case{1, 80 * 480}, Case{2, 3000 * 32}, Case{3, 2000 * 81}}) {
    WatchedDevice watched;
    BuildPattern(watched.device, watched.table, c.kind);
    EXPECT_GE(watched.host.TurnsWhileDrawing(), c.pixel_steps / Device::kPixelStepsPerService)
        << "kind " << c.kind;
  }
}

struct QuitDuringPattern {};

// F10 pressed while the first picture is drawn ends the pattern there: the last copy of the
// strip, at the right edge, is never made.
TEST(PatternGeneratorsTest, F10EndsEveryKindWhileItsFirstPictureIsDrawn) {
  for (int kind = 1; kind <= 3; ++kind) {
    WatchedDevice watched;
    watched.host.PressF10WhenPainted();
    Device& device = watched.device;
    device.ArmQuitKey("F10", [] { throw QuitDuringPattern{}; });
    EXPECT_THROW(BuildPattern(device, watched.table, kind), QuitDuringPattern) << "kind " << kind;
    int painted_at_right = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = kWidth - kPatternStripWidthPx; x < kWidth; ++x)
        painted_at_right += device.screen().ReadPixel(x, y) != 0;
    EXPECT_EQ(painted_at_right, 0) << "kind " << kind;
  }
}

}  // namespace
}  // namespace dotveil
