/*
 * Both entry points build the same start, a zeroed table with scheme 1 stored in it, and then
 * change that table in place. A scheme recomputes its entries, while a palette file overwrites the
 * leading bytes. Either way the table ends in one range check that turns its signed words into
 * colours, so no result leaves unchecked.
 */
#include "palette/pattern_colours.h"

#include <algorithm>

#include "device/device.h"
#include "device/device_error.h"
#include "device/file_system.h"
#include "device/random_generator.h"

namespace dotveil {

namespace {

// The table as the pattern leaves it: scheme 1 over a table of zeros.
PaletteTable StandardTable() {
  PaletteTable table;
  StoreStandardColours(table);
  return table;
}

// Every entry as the screen shows it; a level the screen refuses is error 5, as it is there.
PatternColours ColoursOf(const PaletteTable& table) {
  PatternColours colours{};
  for (int entry = 0; entry < kPaletteTableEntries; ++entry) {
    const std::int16_t levels[] = {table.red(entry), table.green(entry), table.blue(entry)};
    // Checked before the narrowing below, which would otherwise wrap a bad level: 256 would become
    // 0.
    for (const std::int16_t level : levels)
      if (level < 0 || level > kMaxPaletteLevel) throw DeviceError(error_number::kIllegalCall);
    colours[static_cast<std::size_t>(entry)] = {static_cast<std::uint8_t>(levels[0]),
                                                static_cast<std::uint8_t>(levels[1]),
                                                static_cast<std::uint8_t>(levels[2])};
  }
  return colours;
}

}  // namespace

PatternColours SchemeColours(PaletteScheme scheme, std::uint64_t seed) {
  PaletteTable table = StandardTable();
  switch (scheme) {
    case PaletteScheme::Standard:
      break;
    case PaletteScheme::Random: {
      RandomGenerator random;
      random.SeedRandom(static_cast<double>(seed));
      // Overwrites all 16 entries, entry 0 included, with 48 draws, so only the seed decides the
      // result.
      StoreRandomColours(table, random);
      break;
    }
    case PaletteScheme::Grey:
      StoreGreyColours(table);
      break;
  }
  return ColoursOf(table);
}

PatternColours PaletteFileColours(std::span<const std::byte> file) {
  if (file.size() < memory_image::kHeaderBytes) throw DeviceError(error_number::kBadFileMode);
  const std::size_t length = memory_image::DataLength(file.first<memory_image::kHeaderBytes>());
  const std::span<const std::byte> data = file.subspan(memory_image::kHeaderBytes);
  if (data.size() < length) throw DeviceError(error_number::kBadFileMode);
  PaletteTable table = StandardTable();
  const std::span<std::byte> table_bytes = AsBytes(table.words());
  // The bytes fill the columns in order: 32 data bytes replace the reds alone, and greens and
  // blues stay scheme 1's.
  std::copy_n(data.begin(), std::min(length, table_bytes.size()), table_bytes.begin());
  return ColoursOf(table);
}

}  // namespace dotveil
