// The menu banner: "Dotveil" in big yellow letters with a blue shadow, a band of random dots that
// hides a raised panel when viewed as a stereogram, and a line saying what the program makes.
// Drawn in the menu's own colours 1 to 15 where the menu shows it.
#include <stdexcept>
#include <vector>

#include "app/banner.h"
#include "pictures.h"
#include "scaled_text.h"

namespace dotveil::datagen {

namespace {

constexpr int kWidthPx = 296;
constexpr int kHeightPx = 112;
static_assert(kWidthPx <= kBannerMaxWidthPx && kHeightPx <= kBannerMaxHeightPx);

constexpr int kSpareRow = 30;  // a text row well below the banner, blanked after use
constexpr int kMargin = 2;
constexpr int kShadowOffset = 3;
constexpr int kShadowColour = 11;
constexpr int kYellowFirst = 1, kYellowCount = 8;  // bright to dark yellow in the menu palette
constexpr int kSubtitleColour = 15;
constexpr int kBandHeightPx = 24;
constexpr int kBandPeriodPx = 40;
constexpr int kBandShiftPx = 4;
constexpr int kDotColours = 13;  // attributes 1 to 13
constexpr double kBandSeed = 1994.0;

// One row of an autostereogram: each pixel repeats the one a period to its left, taken a few
// pixels nearer inside the hidden panel, so the panel seems to float in front of the band.
void DrawBand(Device& device, int left, int top) {
  device.SeedRandom(kBandSeed);
  const int panel_left = kWidthPx / 3, panel_right = kWidthPx - kWidthPx / 3;
  std::vector<int> row(kWidthPx, 0);
  for (int y = 0; y < kBandHeightPx; ++y) {
    const bool panel_row = y >= kBandHeightPx / 4 && y < kBandHeightPx - kBandHeightPx / 4;
    for (int x = 0; x < kWidthPx; ++x) {
      if (x < kBandPeriodPx) {
        row[static_cast<std::size_t>(x)] =
            1 + static_cast<int>(device.RandomNumber() * kDotColours);
        continue;
      }
      const bool in_panel = panel_row && x >= panel_left && x < panel_right;
      row[static_cast<std::size_t>(x)] =
          row[static_cast<std::size_t>(x - kBandPeriodPx + (in_panel ? kBandShiftPx : 0))];
    }
    for (int x = 0; x < kWidthPx; ++x)
      device.PlotPixel(left + x, top + y, row[static_cast<std::size_t>(x)]);
  }
}

}  // namespace

void MakeBannerFile(Device& device) {
  device.SetScreenMode(ScreenMode::Graphics640x480);
  device.ClearScreen();
  const int left = kBannerLeft, top = kBannerTop;

  const char* word = "Dotveil";
  const TextSize one = MeasureText(device, kSpareRow, word, 1, 1);
  const int scale_x = (kWidthPx - 2 * kMargin - kShadowOffset) / one.width_px;
  const int scale_y = 5;
  const TextSize big = MeasureText(device, kSpareRow, word, scale_x, scale_y);
  const int word_left = left + (kWidthPx - big.width_px - kShadowOffset) / 2;
  const int word_top = top + kMargin;
  DrawScaledText(device, kSpareRow, word,
                 {word_left + kShadowOffset, word_top + kShadowOffset, scale_x, scale_y},
                 [](int, int) { return kShadowColour; });
  DrawScaledText(device, kSpareRow, word, {word_left, word_top, scale_x, scale_y},
                 [&big](int, int y) { return kYellowFirst + y * kYellowCount / big.height_px; });

  const char* subtitle = "Random Dot Stereograms";
  const TextSize small = MeasureText(device, kSpareRow, subtitle, 1, 1);
  const int subtitle_top = top + kHeightPx - kMargin - small.height_px;
  DrawScaledText(device, kSpareRow, subtitle,
                 {left + (kWidthPx - small.width_px) / 2, subtitle_top, 1, 1},
                 [](int, int) { return kSubtitleColour; });

  const int word_bottom = word_top + big.height_px + kShadowOffset;
  const int band_top = word_bottom + (subtitle_top - word_bottom - kBandHeightPx) / 2;
  if (band_top < word_bottom) throw std::logic_error("the banner's parts do not fit");
  DrawBand(device, left, band_top);

  BannerImage banner{};
  device.CaptureBlock(left, top, left + kWidthPx - 1, top + kHeightPx - 1, banner, 0);
  device.SaveMemoryImage(kBannerFileName, AsBytes(std::span<const std::int16_t>(banner)), 0,
                         BlockImageBytes(kWidthPx, kHeightPx, true));
}

}  // namespace dotveil::datagen
