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
  int width_px;      // 0 for the text screen
  int height_px;
  int text_columns;
  int text_rows;
  int cell_height_px;  // 16 on 640 x 480, 8 on 320 x 200 and for the text screen's 8 x 8 font
  int colours;         // 16 or 256
  int bits_per_pixel;  // b of the block image width field: 1 on 640 x 480, 8 on 320 x 200
};
ModeGeometry GeometryOf(ScreenMode mode);

inline constexpr int kCellWidthPx = 8;
inline constexpr int kPrintZoneWidth = 14;
// The text screen is pictured 640 x 400: 80 x 25 cells of 8 x 16 pixels.
inline constexpr int kTextPictureWidthPx = 640;
inline constexpr int kTextPictureHeightPx = 400;
inline constexpr int kTextPictureCellHeightPx = 16;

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
  void SetTextColour(int foreground, std::optional<int> background = std::nullopt);
  void PrintText(std::string_view text, TextEnding ending);
  void PrintNumber(std::int32_t value, TextEnding ending);
  // Removes the character left of the cursor (the line editor's Backspace): the cursor moves one
  // cell back, onto the end of the previous row if it stands at column 1, and the cell is blanked.
  void EraseCharacterBeforeCursor();

  void SetPaletteAttribute(int attribute, std::int32_t packed_colour);
  void SetPaletteEntry(std::int16_t attribute, std::int16_t red, std::int16_t green,
                       std::int16_t blue) {
    SetPaletteAttribute(attribute, PackColour(red, green, blue));
  }
  Rgb6 palette_entry(int attribute) const { return palette_[attribute]; }

  // The two hot operations of pattern generation and drawing, kept inline.
  void PlotPixel(int x, int y, int colour) {
    if (!geometry_.width_px) [[unlikely]] ThrowNotInGraphicsMode();
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(geometry_.width_px) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(geometry_.height_px))
      return;
    int c = colour & 0xFF;
    if (c > max_colour_) c = max_colour_;
    pixels_[static_cast<std::size_t>(y) * geometry_.width_px + x] = static_cast<std::uint8_t>(c);
    dirty_ = true;
  }
  int ReadPixel(int x, int y) const {
    if (!geometry_.width_px) [[unlikely]] ThrowNotInGraphicsMode();
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(geometry_.width_px) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(geometry_.height_px))
      return -1;
    return pixels_[static_cast<std::size_t>(y) * geometry_.width_px + x];
  }

  void DrawLine(int x1, int y1, int x2, int y2, int colour, LineShape shape);
  void DrawCircle(int x, int y, double radius, int colour);
  void CaptureBlock(int x1, int y1, int x2, int y2, std::span<std::int16_t> store, int start_word);
  void DrawBlock(int x, int y, std::span<const std::int16_t> store, int start_word,
                 BlockAction action);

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
  void WriteCharacter(std::uint8_t character);
  void PaintCell(int row, int column);
  void NewLine();
  void ScrollUp();
  void LoadDefaultPalette();

  ScreenMode mode_ = ScreenMode::Text80x25;
  ModeGeometry geometry_{};
  int max_colour_ = 15;
  std::vector<std::uint8_t> pixels_;  // kMaxWidthPx x kMaxHeightPx, used width_px per row
  std::array<TextCell, kMaxTextColumns * kMaxTextRows> cells_{};
  std::array<Rgb6, 256> palette_{};
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  int foreground_ = 7;
  int background_ = 0;
  bool dirty_ = true;
  mutable std::vector<std::uint8_t> text_picture_;  // the text screen's painted picture
};

}  // namespace dotveil
