// The three built-in palette schemes of the viewer: yellow and blue ramps, random colours, and
// the table's colours turned grey. Each writes the table and shows every entry as it goes.
#include "palette/palette_schemes.h"

#include <cmath>

#include "device/rounding.h"

namespace dotveil {

namespace {

constexpr int kYellowAttributes = 8;  // attributes 1 to 8
constexpr int kBrightestYellow = 63;
constexpr int kDimmestBlue = 36;
constexpr int kRampStep = 4;

// The grey weights are single precision on purpose: the greys they give are the program's.
constexpr float kRedWeight = 0.30f;
constexpr float kGreenWeight = 0.59f;
constexpr float kBlueWeight = 0.11f;

void StoreEntry(PaletteTable& table, int entry, int red, int green, int blue) {
  table.red(entry) = static_cast<std::int16_t>(red);
  table.green(entry) = static_cast<std::int16_t>(green);
  table.blue(entry) = static_cast<std::int16_t>(blue);
}

// A level of 1 to 63 from one random number.
int RandomLevel(RandomGenerator& random) {
  return static_cast<int>(std::floor(static_cast<double>(random.RandomNumber()) * 63.0)) + 1;
}

void StoreStandardEntry(PaletteTable& table, int entry) {
  const Rgb6 colour = StandardPaletteColour(entry);
  StoreEntry(table, entry, colour.red, colour.green, colour.blue);
}

void StoreRandomEntry(PaletteTable& table, int entry, RandomGenerator& random) {
  const int red = RandomLevel(random);
  const int green = RandomLevel(random);
  const int blue = RandomLevel(random);
  StoreEntry(table, entry, red, green, blue);
}

void StoreGreyEntry(PaletteTable& table, int entry) {
  const double luminance = static_cast<double>(table.red(entry)) * kRedWeight +
                           static_cast<double>(table.green(entry)) * kGreenWeight +
                           static_cast<double>(table.blue(entry)) * kBlueWeight;
  const int grey = RoundHalfEvenToInt(luminance);
  StoreEntry(table, entry, grey, grey, grey);
}

}  // namespace

Rgb6 StandardPaletteColour(int attribute) {
  if (attribute <= kYellowAttributes) {
    const auto level = static_cast<std::uint8_t>(kBrightestYellow - kRampStep * (attribute - 1));
    return Rgb6{level, level, 0};
  }
  const auto level =
      static_cast<std::uint8_t>(kDimmestBlue + kRampStep * (attribute - kYellowAttributes - 1));
  return Rgb6{0, 0, level};
}

void ShowPaletteEntry(Device& device, const PaletteTable& table, int entry) {
  device.SetPaletteEntry(static_cast<std::int16_t>(entry), table.red(entry), table.green(entry),
                         table.blue(entry));
}

void StoreStandardColours(PaletteTable& table) {
  for (int entry = 1; entry < kPaletteTableEntries; ++entry) StoreStandardEntry(table, entry);
}

void StoreRandomColours(PaletteTable& table, RandomGenerator& random) {
  for (int entry = 0; entry < kPaletteTableEntries; ++entry) StoreRandomEntry(table, entry, random);
}

void StoreGreyColours(PaletteTable& table) {
  for (int entry = 0; entry < kPaletteTableEntries; ++entry) StoreGreyEntry(table, entry);
}

void ApplyStandardPalette(Device& device, PaletteTable& table) {
  // Attribute 0 turns black on the screen only: the table keeps its entry 0.
  device.SetPaletteEntry(0, 0, 0, 0);
  for (int entry = 1; entry < kPaletteTableEntries; ++entry) {
    StoreStandardEntry(table, entry);
    ShowPaletteEntry(device, table, entry);
  }
}

void ApplyRandomPalette(Device& device, PaletteTable& table) {
  // The random source goes on from the seeding of the last pattern; it is not reseeded here.
  for (int entry = 0; entry < kPaletteTableEntries; ++entry) {
    StoreRandomEntry(table, entry, device.random());
    ShowPaletteEntry(device, table, entry);
  }
}

void ApplyGreyPalette(Device& device, PaletteTable& table) {
  for (int entry = 0; entry < kPaletteTableEntries; ++entry) {
    StoreGreyEntry(table, entry);
    ShowPaletteEntry(device, table, entry);
  }
}

}  // namespace dotveil
