// The main menu's screen: the frame, the title, the status panel, the items, the pattern preview,
// the palette legend, the banner and the highlight box.
#pragma once

#include "app/program_context.h"

namespace dotveil {

inline constexpr int kItemFirstRow = 11;
inline constexpr int kItemColumn = 10;
inline constexpr int kMessageRow = 26;
inline constexpr int kFrameColour = 15;
inline constexpr int kStatusColour = 14;
inline constexpr int kHighlightColour = 15;
inline constexpr int kEraseColour = 0;

// The highlight box of selection s spans pixel columns 50 to 250 and pixel rows 159 + 16 s to
// 175 + 16 s: from the last pixel row of the text row above the item to the item's last.
inline constexpr int kHighlightLeft = 50, kHighlightRight = 250;
inline constexpr int kHighlightTop = 159, kHighlightBottom = 175, kHighlightStep = 16;

// The whole screen, from a cleared 640 x 480 screen to the highlight on the first item.
void DrawMainMenu(ProgramContext& context);
void DrawHighlightBox(Device& device, int selection, int colour);

}  // namespace dotveil
