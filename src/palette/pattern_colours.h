// The sixteen colours in which a stereogram's colour numbers are shown, known without a screen:
// those that the viewer's palette keys or a palette file give a fresh 640 x 480 screen once the
// pattern has set scheme 1, for pictures drawn away from the program's own screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/screen_types.h"
#include "palette/palette_schemes.h"
#include "palette/palette_table.h"

namespace dotveil {

using PatternColours = std::array<Rgb6, kPaletteTableEntries>;

// Scheme 1, or scheme 2 or 3 applied over it; scheme 2 draws from the random source seeded with
// the seed (as a number, the way a pattern seeds it).
PatternColours SchemeColours(PaletteScheme scheme, std::uint64_t seed);

// The colours a palette file of these bytes (header and data, as on disk) gives when loaded as
// the viewer's key L loads one over scheme 1: its first data bytes, at most the table's 96, take
// the place of the table's, the rest keep scheme 1's levels. DeviceError 54 when the bytes hold
// no whole header or fewer data bytes than it announces, 5 when a level lies outside 0 to 63.
PatternColours PaletteFileColours(std::span<const std::byte> file);

}  // namespace dotveil
