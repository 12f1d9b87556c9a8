// The software display: the three screen modes, text cells with the cursor and print zones, the
// palette, pixels, lines, boxes, circles and block images. Every operation keeps exactly the
// values and error numbers of the program's screen services; failures throw DeviceError.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/device_error.h"
#include "device/frame.h"
#include "device/screen_types.h"

namespace dotveil {

// Sizes of the modes, named once.
struct ModeGeometry {
  int width_px;  // 0 for the text screen
  int height_px;
  int text_columns;
  int text_rows;
  int cell_height_px;  // 16 on 640 x 480 and in the text screen's picture, 8 on 320 x 200
  int colours;         // 16 or 256
  int bits_per_pixel;  // b of the block image width field: 1 on 640 x 480, 8 on 320 x 200, 0 text
};
ModeGeometry GeometryOf(ScreenMode mode);

inline constexpr int kCellWidthPx = 8;
inline constexpr int kPrintZoneWidth = 14;
// The text screen is pictured 640 x 400: 80 x 25 cells of 8 x 16 pixels.
inline constexpr int kTextPictureWidthPx = 640;
inline constexpr int kTextPictureHeightPx = 400;
inline constexpr int kTextPictureCellHeightPx = 16;
// A stereogram is drawn on the 640 x 480 graphics screen.
inline constexpr int kStereogramWidthPx = 640;
inline constexpr int kStereogramHeightPx = 480;

struct TextCell {
  std::uint8_t character = ' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
};

class Screen {
 public:
  static constexpr int kMaxWidthPx = 640;
  static constexpr int kMaxHeightPx = 480;
  static constexpr int kMaxTextColumns = 80;
  static constexpr int kMaxTextRows = 30;

  Screen();  // the text screen, cleared, with its default palette

  ScreenMode mode() const { return mode_; }
  const ModeGeometry& geometry() const { return geometry_; }

  void SetScreenMode(ScreenMode mode);
  void ClearScreen();
  void SetTextPosition(int row, std::optional<int> column = std::nullopt);
  // A background is taken only on the text screen; given in a graphics mode it is error 5.
  void SetTextColour(int foreground, std::optional<int> background = std::nullopt);
  void PrintText(std::string_view text, TextEnding ending);
  void PrintNumber(std::int32_t value, TextEnding ending);
  // Removes the character left of the cursor (the line editor's Backspace): the cursor moves one
  // cell back, onto the end of the previous row if it stands at column 1, and the cell is blanked.
  void EraseCharacterBeforeCursor();

  // Error 5 for an attribute beyond the mode's colours, a negative packed colour or a level
  // above 63; the entry is unchanged then.
  void SetPaletteAttribute(int attribute, std::int32_t packed_colour);
  // Each level must be 0..63 on its own: packing would carry a level such as 256 into the next
  // channel and set a colour nobody asked for, so such a level is refused with error 5 too.
  void SetPaletteEntry(std::int16_t attribute, std::int16_t red, std::int16_t green,
                       std::int16_t blue) {
    for (int level : {red, green, blue})
      if (level < 0 || level > kMaxPaletteLevel) throw DeviceError(error_number::kIllegalCall);
    SetPaletteAttribute(attribute, PackColour(red, green, blue));
  }
  Rgb6 palette_entry(int attribute) const { return palette_[attribute]; }

  // The two hot operations of pattern generation and drawing, kept inline.
  void PlotPixel(int x, int y, int colour) {
    if (!geometry_.width_px) [[unlikely]]
      ThrowNotInGraphicsMode();
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(geometry_.width_px) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(geometry_.height_px))
      return;
    pixels_[static_cast<std::size_t>(y) * geometry_.width_px + x] = DrawingColour(colour);
    dirty_ = true;
  }
  int ReadPixel(int x, int y) const {
    if (!geometry_.width_px) [[unlikely]]
      ThrowNotInGraphicsMode();
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(geometry_.width_px) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(geometry_.height_px))
      return -1;
    return pixels_[static_cast<std::size_t>(y) * geometry_.width_px + x];
  }

  // The graphics screen's pixels for loops that check their own bounds: width_px x height_px
  // colour numbers, row by row, each within the mode's colours; whatever is stored must be too.
  // Whoever writes through it calls MarkChanged after the writes. Error 5 on the text screen.
  std::span<std::uint8_t> GraphicsPixels() {
    RequireGraphicsMode();
    return {pixels_.data(), static_cast<std::size_t>(geometry_.width_px) * geometry_.height_px};
  }
  void MarkChanged() { dirty_ = true; }

  void DrawLine(int x1, int y1, int x2, int y2, int colour, LineShape shape);
  // A negative (or not a number) radius draws nothing.
  void DrawCircle(int x, int y, double radius, int colour);
  // Error 9 for a start word outside the store; error 5 for a rectangle not wholly on the screen
  // or a block that does not fit in the rest of the store.
  void CaptureBlock(int x1, int y1, int x2, int y2, std::span<std::int16_t> store, int start_word);
  // Error 9 for a start word outside the store; error 5 for a block not wholly on the screen, a
  // width or height that is not positive, a 256-colour width field that is not a multiple of 8,
  // or block data running past the end of the store (nothing beyond it is read).
  void DrawBlock(int x, int y, std::span<const std::int16_t> store, int start_word,
                 BlockAction action);
  // The words a block image of width x height pixels takes in the active graphics mode.
  std::size_t BlockImageWords(int width_px, int height_px) const;

  // Text cursor, 1-based; column is text_columns + 1 while the pending-wrap mark is set.
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  int text_foreground() const { return foreground_; }
  int text_background() const { return background_; }
  // The character last written into a text cell (rows and columns from 1).
  std::uint8_t CellCharacter(int row, int column) const;
  const TextCell& Cell(int row, int column) const;

  // A picture of the active screen; the text screen is painted 640 x 400 from its cells.
  Frame CurrentFrame() const;
  // Set by every change of pixels, cells or palette; the presenter clears it.
  bool dirty() const { return dirty_; }
  void ClearDirty() { dirty_ = false; }

 private:
  [[noreturn]] static void ThrowNotInGraphicsMode();
  void RequireGraphicsMode() const {
    if (!geometry_.width_px) ThrowNotInGraphicsMode();
  }
  void EnterMode(ScreenMode mode);
  void LoadDefaultPalette();
  void BlankCells();

  // Text output.
  static std::size_t CellIndex(int row, int column) {
    return static_cast<std::size_t>(row - 1) * kMaxTextColumns +
           static_cast<std::size_t>(column - 1);
  }
  TextCell BlankCell() const;
  void WriteItem(std::string_view item);
  void EndItem(TextEnding ending);
  void MoveToNextZone();
  void WriteCharacter(std::uint8_t character);
  void PaintCell(int row, int column);
  void NewLine();
  void ScrollUp();
  void PaintTextPicture() const;

  // Drawing, clipped to the screen.
  std::uint8_t DrawingColour(int colour) const {
    const int c = colour & 0xFF;
    return static_cast<std::uint8_t>(c > max_colour_ ? max_colour_ : c);
  }
  void PlotClipped(std::int64_t x, std::int64_t y, std::uint8_t colour);
  void DrawSegment(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                   std::uint8_t colour);
  void FillRectangle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                     std::uint8_t colour);

  // Block images.
  std::size_t BlockRowBytes(int width) const;

  ScreenMode mode_ = ScreenMode::Text80x25;
  ModeGeometry geometry_{};
  int max_colour_ = 15;
  // Room for kMaxWidthPx x kMaxHeightPx, used packed at the active width, row by row.
  std::vector<std::uint8_t> pixels_;
  std::array<TextCell, kMaxTextColumns * kMaxTextRows> cells_{};  // rows of kMaxTextColumns
  std::array<Rgb6, 256> palette_{};
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  int foreground_ = 7;
  int background_ = 0;  // used on the text screen only; 0 in the graphics modes
  bool dirty_ = true;
  mutable std::vector<std::uint8_t> text_picture_;  // the text screen's painted picture
};

}  // namespace dotveil
