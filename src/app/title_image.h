// Where the title picture sits in its store and on the 320 x 200 screen, and how big it may be.
// The title screen and the data-file tool share these measures.
#pragma once

#include <array>

#include "device/screen_types.h"

namespace dotveil {

// Words 0 to 4 of the title file's data are not used; the block image starts at word 5.
inline constexpr int kTitleBlockWord = 5;
inline constexpr int kTitleLeft = 62;
inline constexpr int kTitleTop = 50;
inline constexpr int kTitleMaxWidthPx = 258;
inline constexpr int kTitleMaxHeightPx = 150;

// Attributes 1 to 31 of the title screen: black, a blue ramp from pure blue towards pale blue
// (2 to 16), then yellow to red (17 to 31).
inline constexpr int kTitlePaletteFirst = 1;
inline constexpr std::array<Rgb6, 31> kTitlePalette = {{
    {0, 0, 0},    {0, 0, 60},   {4, 8, 60},   {4, 12, 60},  {8, 16, 60},  {12, 20, 60},
    {16, 24, 60}, {16, 28, 60}, {20, 32, 60}, {24, 36, 60}, {24, 40, 60}, {28, 44, 60},
    {32, 44, 60}, {36, 48, 60}, {36, 48, 60}, {40, 52, 60}, {60, 56, 0},  {60, 52, 0},
    {60, 48, 0},  {60, 44, 0},  {60, 40, 0},  {60, 36, 0},  {60, 32, 0},  {60, 28, 0},
    {60, 24, 0},  {60, 20, 0},  {60, 16, 0},  {60, 12, 0},  {60, 8, 0},   {60, 4, 0},
    {60, 0, 0},
}};
// The two ramps by attribute, for pictures drawn in them.
inline constexpr int kTitleBlueFirst = 2, kTitleBlueLast = 16;
inline constexpr int kTitleFireFirst = 17, kTitleFireLast = 31;

}  // namespace dotveil
