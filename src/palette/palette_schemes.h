// The three built-in palette schemes and the greys of the menu.
#pragma once

#include <cstdint>

#include "device/device.h"
#include "device/random_generator.h"
#include "palette/palette_table.h"

namespace dotveil {

enum class PaletteScheme { Standard = 1, Random = 2, Grey = 3 };

// The greys of the menu's texts and frames: attribute 15 light, attribute 14 dark.
inline constexpr std::int16_t kLightGreyLevel = 60;
inline constexpr std::int16_t kDarkGreyLevel = 36;
inline constexpr std::int16_t kLightGreyAttribute = 15;
inline constexpr std::int16_t kDarkGreyAttribute = 14;

// The levels scheme 1 gives attribute 1 to 15: yellows from (63, 63, 0) down in steps of 4 for
// 1 to 8, blues from (0, 0, 36) up in steps of 4 for 9 to 15.
Rgb6 StandardPaletteColour(int attribute);

// Sets attribute `entry` on the screen to the table's levels of that entry.
void ShowPaletteEntry(Device& device, const PaletteTable& table, int entry);

// The schemes' levels written into the table alone, nothing shown: scheme 1 writes entries 1 to
// 15, scheme 2 draws every entry's three levels in turn from the random source, scheme 3 turns
// every entry grey.
void StoreStandardColours(PaletteTable& table);
void StoreRandomColours(PaletteTable& table, RandomGenerator& random);
void StoreGreyColours(PaletteTable& table);

// The same, each entry shown as it is written.
void ApplyStandardPalette(Device& device, PaletteTable& table);  // scheme 1
void ApplyRandomPalette(Device& device, PaletteTable& table);    // scheme 2
void ApplyGreyPalette(Device& device, PaletteTable& table);      // scheme 3

}  // namespace dotveil
