// Drawing the main menu in its fixed order: frame and title in colour 15, status and items in
// colour 14, then preview, legend and banner.
#include "app/menu_screen.h"

#include <string>

#include "app/menu_items.h"
#include "device/box_drawing.h"
#include "palette/palette_legend.h"
#include "palette/palette_schemes.h"
#include "pattern/pattern_preview.h"

namespace dotveil {

namespace {

// The frame is 80 columns wide and split at column 40.
constexpr int kFrameHalf = 38;   // cells between the left edge and the split
// With the three border characters the widths make 1 + 38 + 1 + 39 + 1 = 80 columns and put the
// split at column 40, so they and kSplitColumn must change together.
constexpr int kFrameRight = 39;  // cells between the split and the right edge
constexpr int kFrameTopRow = 1, kFrameBottomRow = 28, kSplitColumn = 40;
constexpr int kMenuTitleRow = 3, kMenuTitleColumn = 15;
constexpr int kDividerRows[] = {10, 17, 24};

constexpr int kStatusColumn = 42;
constexpr int kPatternLabelRow = 11, kDataLabelRow = 18, kFileNameRow = 20;
constexpr int kDescriptionRow = 22, kTimeRow = 23;
constexpr int kTimeIndent = 25;  // blanks before the minutes, which start at column 67

std::string FrameRow(char left, char fill, char middle, char right) {
  return left + std::string(kFrameHalf, fill) + middle + std::string(kFrameRight, fill) + right;
}

void PrintAt(Device& device, int row, int column, const std::string& text) {
  device.SetTextPosition(row, column);
  device.PrintText(text, TextEnding::LineEnd);
}

void DrawFrame(Device& device) {
  device.SetTextColour(kFrameColour);
  PrintAt(device, kFrameTopRow, 1,
          FrameRow(box::kTopLeft, box::kHorizontal, box::kDownTee, box::kTopRight));
  PrintAt(device, kFrameBottomRow, 1,
          FrameRow(box::kBottomLeft, box::kHorizontal, box::kUpTee, box::kBottomRight));
  // The side rows carry blanks between their borders and wipe what stands in rows 2 to 27, so
  // dividers, title, status and items have to be printed after them.
  const std::string side = FrameRow(box::kVertical, ' ', box::kVertical, box::kVertical);
  // Side rows from the top and the bottom towards the middle, in pairs.
  for (int i = kFrameTopRow + 1; i <= kFrameBottomRow / 2; ++i) {
    PrintAt(device, i, 1, side);
    // i runs from 2 to 14 and this row from 27 down to 15, so rows 2 to 27 are each written once.
    PrintAt(device, kFrameBottomRow + 1 - i, 1, side);
  }
  const std::string divider =
      box::kLeftTee + std::string(kFrameRight, box::kHorizontal) + box::kRightTee;
  for (int row : kDividerRows) PrintAt(device, row, kSplitColumn, divider);
  PrintAt(device, kMenuTitleRow, kMenuTitleColumn, "Main  Menu");
}

void DrawStatus(Device& device, const AppState& state) {
  device.SetTextColour(kStatusColour);
  PrintAt(device, kPatternLabelRow, kStatusColumn, "Current Pattern :");
  PrintAt(device, kDataLabelRow, kStatusColumn, "Current RDS Data :");
  PrintAt(device, kDescriptionRow, kStatusColumn, state.data_set.description);
  device.SetTextPosition(kFileNameRow, kStatusColumn);
  device.PrintText("Filename : ", TextEnding::NoBreak);
  device.PrintText(state.data_set.file_name, TextEnding::LineEnd);
  device.SetTextPosition(kTimeRow, kStatusColumn);
  device.PrintText(std::string(kTimeIndent, ' '), TextEnding::NoBreak);
  // PrintNumber adds a sign position and a trailing blank, so 3 minutes and 7 seconds read " 3 : 7
  // ", with the digit 3 in column 68.
  device.PrintNumber(state.drawing_time.minutes, TextEnding::NoBreak);
  device.PrintText(":", TextEnding::NoBreak);
  device.PrintNumber(state.drawing_time.seconds, TextEnding::LineEnd);
}

// Sets no colour of its own: the items take the one DrawStatus left, so this has to run after it.
void DrawItems(Device& device) {
  for (int s = 0; s < kMenuItemCount; ++s)
    PrintAt(device, kItemFirstRow + s, kItemColumn, kMenuItemTexts[static_cast<std::size_t>(s)]);
}

}  // namespace

// Selection 3 gives pixel rows 207 to 223. Drawing the same box in kEraseColour is how the key
// loop removes it.
void DrawHighlightBox(Device& device, int selection, int colour) {
  device.DrawLine(kHighlightLeft, kHighlightTop + kHighlightStep * selection, kHighlightRight,
                  kHighlightBottom + kHighlightStep * selection, colour, LineShape::Box);
}

void DrawMainMenu(ProgramContext& context) {
  Device& device = context.device;
  device.ClearScreen();
  // The mode is set on every redraw because the about page leaves the device in text mode.
  device.SetScreenMode(ScreenMode::Graphics640x480);
  device.ClearScreen();
  // SetStartPalette fills only attributes 1 to 13, while the title screen changes 14 and 15 too,
  // so the menu sets its two greys and black itself.
  device.SetPaletteEntry(15, 60, 60, 60);
  device.SetPaletteEntry(14, 36, 36, 36);
  device.SetPaletteEntry(0, 0, 0, 0);
  DrawFrame(device);
  DrawStatus(device, context.state);
  DrawItems(device);
  ShowPatternPreview(device, context.state.pattern_kind);
  DrawPaletteLegend(device);
  device.DrawBlock(kBannerLeft, kBannerTop, context.banner, 0, BlockAction::BlockReplace);
  // RunMenuKeys starts at selection 0 and erases that box first, so the item highlighted here must
  // be the same one.
  DrawHighlightBox(device, 0, kHighlightColour);
}

}  // namespace dotveil
