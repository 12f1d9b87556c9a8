// The screen's modes, palette and picture: switching and clearing, palette entries, the text
// cells as the program reads them back, and the frame the hosts present.
#include "device/screen.h"

#include <algorithm>

#include "device/default_palettes.h"

namespace dotveil {

ModeGeometry GeometryOf(ScreenMode mode) {
  switch (mode) {
    case ScreenMode::Graphics640x480:
      return {640, 480, 80, 30, 16, 16, 1};
    case ScreenMode::Graphics320x200:
      return {320, 200, 40, 25, 8, 256, 8};
    case ScreenMode::Text80x25:
      break;
  }
  return {0, 0, 80, 25, kTextPictureCellHeightPx, 16, 0};
}

// The pixels are made and cleared by the first mode entered; the text screen's picture only
// when it is first pictured (a drawing that is never shown never pictures it).
Screen::Screen() { EnterMode(ScreenMode::Text80x25); }

void Screen::ThrowNotInGraphicsMode() { throw DeviceError(error_number::kIllegalCall); }

void Screen::SetScreenMode(ScreenMode mode) {
  if (mode == mode_) return;  // asking for the active mode keeps everything as it is
  if (mode != ScreenMode::Text80x25 && mode != ScreenMode::Graphics640x480 &&
      mode != ScreenMode::Graphics320x200)
    throw DeviceError(error_number::kIllegalCall);
  EnterMode(mode);
}

void Screen::EnterMode(ScreenMode mode) {
  mode_ = mode;
  geometry_ = GeometryOf(mode);
  max_colour_ = geometry_.colours - 1;
  foreground_ = mode == ScreenMode::Text80x25 ? 7 : 15;
  background_ = 0;
  LoadDefaultPalette();
  if (pixels_.empty())
    pixels_.resize(static_cast<std::size_t>(kMaxWidthPx) * kMaxHeightPx, 0);
  else
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  BlankCells();
  cursor_row_ = 1;
  cursor_column_ = 1;
  dirty_ = true;
}

void Screen::LoadDefaultPalette() {
  palette_.fill(Rgb6{});
  if (geometry_.colours == 256)
    palette_ = kDefaultPalette256;
  else
    std::copy(kDefaultPalette16.begin(), kDefaultPalette16.end(), palette_.begin());
}

void Screen::BlankCells() { cells_.fill(BlankCell()); }

void Screen::ClearScreen() {
  if (geometry_.width_px)
    std::fill_n(pixels_.begin(), static_cast<std::size_t>(geometry_.width_px) * geometry_.height_px,
                std::uint8_t{0});
  BlankCells();
  cursor_row_ = 1;
  cursor_column_ = 1;
  dirty_ = true;
}

void Screen::SetPaletteAttribute(int attribute, std::int32_t packed_colour) {
  constexpr std::int32_t kLevelMask = 0xFF;
  if (attribute < 0 || attribute >= geometry_.colours || packed_colour < 0)
    throw DeviceError(error_number::kIllegalCall);
  const std::int32_t red = packed_colour & kLevelMask;
  const std::int32_t green = (packed_colour >> 8) & kLevelMask;
  const std::int32_t blue = packed_colour >> 16;  // the top byte must be 0: blue holds it too
  if (red > kMaxPaletteLevel || green > kMaxPaletteLevel || blue > kMaxPaletteLevel)
    throw DeviceError(error_number::kIllegalCall);
  palette_[static_cast<std::size_t>(attribute)] = {static_cast<std::uint8_t>(red),
                                                   static_cast<std::uint8_t>(green),
                                                   static_cast<std::uint8_t>(blue)};
  dirty_ = true;
}

const TextCell& Screen::Cell(int row, int column) const {
  if (row < 1 || row > geometry_.text_rows || column < 1 || column > geometry_.text_columns)
    throw DeviceError(error_number::kIllegalCall);
  return cells_[CellIndex(row, column)];
}

std::uint8_t Screen::CellCharacter(int row, int column) const {
  return Cell(row, column).character;
}

Frame Screen::CurrentFrame() const {
  const auto palette_size = static_cast<std::size_t>(geometry_.colours);
  if (!geometry_.width_px) {
    PaintTextPicture();
    return {kTextPictureWidthPx, kTextPictureHeightPx, text_picture_,
            std::span<const Rgb6>(palette_.data(), palette_size)};
  }
  const auto pixel_count = static_cast<std::size_t>(geometry_.width_px) * geometry_.height_px;
  return {geometry_.width_px, geometry_.height_px,
          std::span<const std::uint8_t>(pixels_.data(), pixel_count),
          std::span<const Rgb6>(palette_.data(), palette_size)};
}

}  // namespace dotveil
