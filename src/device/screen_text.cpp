// Text output at the cursor: item wrapping, the pending-wrap mark, print zones, scrolling, and
// the painting of character cells with the code page 437 glyphs.
#include <algorithm>
#include <cstring>
#include <string>

#include "device/glyphs.h"
#include "device/screen.h"

namespace dotveil {

TextCell Screen::BlankCell() const {
  return {' ', static_cast<std::uint8_t>(foreground_), static_cast<std::uint8_t>(background_)};
}

void Screen::SetTextPosition(int row, std::optional<int> column) {
  if (row < 1 || row > geometry_.text_rows) throw DeviceError(error_number::kIllegalCall);
  if (column && (*column < 1 || *column > geometry_.text_columns))
    throw DeviceError(error_number::kIllegalCall);
  cursor_row_ = row;
  // Without a column the cursor keeps its own; a pending wrap ends on the row's last column.
  cursor_column_ = column.value_or(std::min(cursor_column_, geometry_.text_columns));
}

void Screen::SetTextColour(int foreground, std::optional<int> background) {
  if (foreground < 0 || foreground > max_colour_) throw DeviceError(error_number::kIllegalCall);
  if (background) {
    constexpr int kMaxTextBackground = 7;
    if (mode_ != ScreenMode::Text80x25 || *background < 0 || *background > kMaxTextBackground)
      throw DeviceError(error_number::kIllegalCall);
    background_ = *background;
  }
  foreground_ = foreground;
}

void Screen::PrintText(std::string_view text, TextEnding ending) {
  WriteItem(text);
  EndItem(ending);
}

void Screen::PrintNumber(std::int32_t value, TextEnding ending) {
  const std::int64_t wide = value;
  std::string item = wide < 0 ? "-" : " ";
  item += std::to_string(wide < 0 ? -wide : wide);
  item += ' ';
  WriteItem(item);
  EndItem(ending);
}

void Screen::WriteItem(std::string_view item) {
  // An item that does not fit in the rest of the row starts on the next one, unless the row is
  // still empty anyway.
  const auto columns_left = static_cast<std::size_t>(geometry_.text_columns - cursor_column_ + 1);
  if (cursor_column_ != 1 && item.size() > columns_left) NewLine();
  for (char c : item) WriteCharacter(static_cast<std::uint8_t>(c));
}

void Screen::EndItem(TextEnding ending) {
  switch (ending) {
    case TextEnding::LineEnd:
      NewLine();
      break;
    case TextEnding::NextZone:
      MoveToNextZone();
      break;
    case TextEnding::NoBreak:
      break;
  }
}

void Screen::MoveToNextZone() {
  const int zone_start =
      ((cursor_column_ - 1) / kPrintZoneWidth + 1) * kPrintZoneWidth + 1;  // a whole zone on
  if (geometry_.text_columns - zone_start + 1 < kPrintZoneWidth) {
    if (cursor_column_ != 1) NewLine();
    return;
  }
  while (cursor_column_ < zone_start) WriteCharacter(' ');
}

void Screen::WriteCharacter(std::uint8_t character) {
  if (cursor_column_ > geometry_.text_columns) NewLine();  // the pending wrap
  TextCell& cell = cells_[CellIndex(cursor_row_, cursor_column_)];
  cell = BlankCell();
  cell.character = character;
  PaintCell(cursor_row_, cursor_column_);
  ++cursor_column_;
  dirty_ = true;
}

void Screen::EraseCharacterBeforeCursor() {
  if (cursor_column_ > 1) {
    --cursor_column_;
  } else if (cursor_row_ > 1) {
    --cursor_row_;
    cursor_column_ = geometry_.text_columns;
  } else {
    return;  // nothing before the top left cell
  }
  cells_[CellIndex(cursor_row_, cursor_column_)] = BlankCell();
  PaintCell(cursor_row_, cursor_column_);
  dirty_ = true;
}

void Screen::NewLine() {
  cursor_column_ = 1;
  if (cursor_row_ < geometry_.text_rows)
    ++cursor_row_;
  else
    ScrollUp();
}

void Screen::ScrollUp() {
  const auto rows = static_cast<std::size_t>(geometry_.text_rows);
  std::copy(cells_.begin() + kMaxTextColumns, cells_.begin() + rows * kMaxTextColumns,
            cells_.begin());
  std::fill_n(cells_.begin() + (rows - 1) * kMaxTextColumns, kMaxTextColumns, BlankCell());
  if (geometry_.width_px) {
    const auto width = static_cast<std::size_t>(geometry_.width_px);
    const auto band = width * static_cast<std::size_t>(geometry_.cell_height_px);
    const auto total = width * static_cast<std::size_t>(geometry_.height_px);
    std::memmove(pixels_.data(), pixels_.data() + band, total - band);
    std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(total - band), band, std::uint8_t{0});
  }
  dirty_ = true;
}

namespace {

// The glyph rows of a character for a cell height of 16 or 8 pixels.
const std::uint8_t* GlyphRows(std::uint8_t character, int cell_height_px) {
  return cell_height_px == 16 ? kGlyphs8x16[character].data() : kGlyphs8x8[character].data();
}

// Paints one cell into a picture of the given width: the glyph in foreground on background.
void PaintGlyph(std::uint8_t* picture, std::size_t width, int row, int column, int cell_height_px,
                const TextCell& cell, std::uint8_t background) {
  const std::uint8_t* glyph = GlyphRows(cell.character, cell_height_px);
  std::uint8_t* line = picture + static_cast<std::size_t>((row - 1) * cell_height_px) * width +
                       static_cast<std::size_t>((column - 1) * kCellWidthPx);
  for (int y = 0; y < cell_height_px; ++y, line += width) {
    const unsigned bits = glyph[y];
    for (int x = 0; x < kCellWidthPx; ++x)
      line[x] = (bits & (0x80u >> x)) ? cell.foreground : background;
  }
}

}  // namespace

void Screen::PaintCell(int row, int column) {
  if (!geometry_.width_px) return;  // the text screen is pictured from its cells when shown
  // In the graphics modes a written cell always shows on colour 0.
  PaintGlyph(pixels_.data(), static_cast<std::size_t>(geometry_.width_px), row, column,
             geometry_.cell_height_px, cells_[CellIndex(row, column)], 0);
}

void Screen::PaintTextPicture() const {
  // Every pixel of the picture belongs to a cell, so it needs no clearing.
  if (text_picture_.empty())
    text_picture_.resize(static_cast<std::size_t>(kTextPictureWidthPx) * kTextPictureHeightPx);
  for (int row = 1; row <= geometry_.text_rows; ++row)
    for (int column = 1; column <= geometry_.text_columns; ++column) {
      const TextCell& cell = cells_[CellIndex(row, column)];
      PaintGlyph(text_picture_.data(), kTextPictureWidthPx, row, column, kTextPictureCellHeightPx,
                 cell, cell.background);
    }
}

}  // namespace dotveil
