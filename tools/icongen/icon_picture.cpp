/*
 * Paints a small square in the corner of the device's screen, then copies it out as colour numbers
 * with their palette, so that the result no longer depends on the device. The title's colours are
 * loaded first, then sky, shadow and letter are painted in that order, each over the last. Larger
 * sizes are made from the finished copy by repeating pixels, without drawing again.
 */
#include "icon_picture.h"

#include <stdexcept>

#include "app/title_image.h"
#include "device/frame.h"
#include "scaled_text.h"

namespace dotveil::icongen {

namespace {

constexpr int kSpareRow = 25;  // a text row below the icon, for reading the glyph's ink
constexpr int kShadowColour = 1;
constexpr int kShadowOffset = 1;
constexpr int kLetterScale = 2;
constexpr const char* kInitial = "D";

}  // namespace

IconPicture DrawIcon(Device& device) {
  device.SetScreenMode(ScreenMode::Graphics320x200);
  device.ClearScreen();
  // The palette is read back with the frame at the end, so the title's colours must be in place
  // before then.
  for (int i = 0; i < static_cast<int>(kTitlePalette.size()); ++i) {
    const Rgb6& level = kTitlePalette[static_cast<std::size_t>(i)];
    device.SetPaletteEntry(static_cast<std::int16_t>(kTitlePaletteFirst + i), level.red,
                           level.green, level.blue);
  }
  for (int y = 0; y < kIconSizePx; ++y)
    device.DrawLine(0, y, kIconSizePx - 1, y,
                    datagen::Ramp(kTitleBlueFirst, kTitleBlueLast, y, kIconSizePx), LineShape::Line);

  const datagen::TextSize letter =
      datagen::MeasureText(device, kSpareRow, kInitial, kLetterScale, kLetterScale);
  // The letter and its shadow share the 16 pixels, so the letter itself may be at most 15 wide and
  // 15 high.
  if (letter.width_px + kShadowOffset > kIconSizePx ||
      letter.height_px + kShadowOffset > kIconSizePx)
    throw std::logic_error("the initial does not fit the icon");
  // A letter 12 wide gives (16 - 12 - 1) / 2 = 1: it fills columns 1 to 12 and its shadow reaches
  // column 13.
  const int left = (kIconSizePx - letter.width_px - kShadowOffset) / 2;
  const int top = (kIconSizePx - letter.height_px - kShadowOffset) / 2;
  datagen::DrawScaledText(
      device, kSpareRow, kInitial,
      {left + kShadowOffset, top + kShadowOffset, kLetterScale, kLetterScale},
      [](int, int) { return kShadowColour; });
  datagen::DrawScaledText(device, kSpareRow, kInitial, {left, top, kLetterScale, kLetterScale},
                          [&letter](int, int y) {
                            return datagen::Ramp(kTitleFireFirst, kTitleFireLast, y, letter.height_px);
                          });

  const Frame frame = device.screen().CurrentFrame();
  IconPicture icon;
  icon.size_px = kIconSizePx;
  // The frame is the whole screen, so its own width is the step from row to row, not the icon's.
  for (int y = 0; y < kIconSizePx; ++y)
    for (int x = 0; x < kIconSizePx; ++x)
      icon.pixels.push_back(frame.pixels[static_cast<std::size_t>(y * frame.width_px + x)]);
  // The palette is kept whole, so the copied colour numbers index it unchanged.
  icon.palette.assign(frame.palette.begin(), frame.palette.end());
  return icon;
}

// Integer division maps each target pixel back to its source: at factor 3, columns 6 to 8 all read
// column 2. A factor of 1 gives a plain copy.
IconPicture Enlarged(const IconPicture& icon, int factor) {
  IconPicture large;
  large.size_px = icon.size_px * factor;
  large.palette = icon.palette;
  for (int y = 0; y < large.size_px; ++y)
    for (int x = 0; x < large.size_px; ++x)
      large.pixels.push_back(
          icon.pixels[static_cast<std::size_t>((y / factor) * icon.size_px + x / factor)]);
  return large;
}

}  // namespace dotveil::icongen
