// The title picture: "Dotveil" in big letters running from yellow to red over a blue sky that
// pales towards the bottom, with "Stereograms" below, in the title screen's attributes 1 to 31.
#include <stdexcept>
#include <vector>

#include "app/screens.h"
#include "app/title_image.h"
#include "pictures.h"
#include "scaled_text.h"

namespace dotveil::datagen {

namespace {

// The canvas is 128 x 62 pixels, and every position further down is worked out from its top left
// corner, so moving the picture on the screen changes nothing inside it.
constexpr int kWidthPx = 128;
constexpr int kHeightPx = 62;
static_assert(kWidthPx <= kTitleMaxWidthPx && kHeightPx <= kTitleMaxHeightPx);
// Counted in bytes, two to a word: the words before the block, its 4 byte header and one byte per
// pixel, here 128 x 62 + 4 = 7940 bytes after the start word.
static_assert(2 * kTitleBlockWord + 4 + kWidthPx * kHeightPx <= 2 * kTitleImageWords);

constexpr int kSpareRow = 25;     // the bottom text row, below the picture
constexpr int kShadowColour = 1;  // black in the title palette
constexpr int kShadowOffset = 2;
constexpr int kScaleX = 2, kScaleY = 4;
constexpr int kTop = 6;
constexpr int kGap = 6;

}  // namespace

void MakeTitleFile(Device& device) {
  device.SetScreenMode(ScreenMode::Graphics320x200);
  device.ClearScreen();
  const int left = kTitleLeft, top = kTitleTop;
  // The sky goes down first because all the text is painted over it.
  for (int y = 0; y < kHeightPx; ++y)
    device.DrawLine(left, top + y, left + kWidthPx - 1, top + y,
                    Ramp(kTitleBlueFirst, kTitleBlueLast, y, kHeightPx), LineShape::Line);

  const char* word = "Dotveil";
  const TextSize big = MeasureText(device, kSpareRow, word, kScaleX, kScaleY);
  // Word and shadow are centred as one shape: a word 110 wide gives (128 - 110 - 2) / 2 = 8,
  // leaving 8 columns free on the left and 8 right of the shadow.
  const int word_left = left + (kWidthPx - big.width_px - kShadowOffset) / 2;
  const int word_top = top + kTop;
  // The shadow must come before the letters, which then cover all but its lower right edge.
  DrawScaledText(device, kSpareRow, word,
                 {word_left + kShadowOffset, word_top + kShadowOffset, kScaleX, kScaleY},
                 [](int, int) { return kShadowColour; });
  DrawScaledText(
      device, kSpareRow, word, {word_left, word_top, kScaleX, kScaleY},
      [&big](int, int y) { return Ramp(kTitleFireFirst, kTitleFireLast, y, big.height_px); });

  const char* subtitle = "Stereograms";
  const TextSize small = MeasureText(device, kSpareRow, subtitle, 1, 1);
  const int subtitle_top = word_top + big.height_px + kShadowOffset + kGap;
  // With the fixed gaps and shadows taking 15 rows, the two text heights may add up to 47 at most.
  // Throwing here leaves no file saved.
  if (subtitle_top + small.height_px + 1 > top + kHeightPx)
    throw std::logic_error("the title's parts do not fit");
  const int subtitle_left = left + (kWidthPx - small.width_px) / 2;
  DrawScaledText(device, kSpareRow, subtitle, {subtitle_left + 1, subtitle_top + 1, 1, 1},
                 [](int, int) { return kShadowColour; });
  DrawScaledText(device, kSpareRow, subtitle, {subtitle_left, subtitle_top, 1, 1},
                 [](int, int) { return kTitleFireFirst; });

  std::vector<std::int16_t> title_image(kTitleImageWords, 0);
  // The corners are inclusive, hence the - 1.
  device.CaptureBlock(left, top, left + kWidthPx - 1, top + kHeightPx - 1, title_image,
                      kTitleBlockWord);
  // The length stops at the end of the block, so unused words behind it stay out of the file.
  device.SaveMemoryImage(kTitleFileName, AsBytes(std::span<const std::int16_t>(title_image)), 0,
                         2 * kTitleBlockWord + BlockImageBytes(kWidthPx, kHeightPx, false));
}

}  // namespace dotveil::datagen
