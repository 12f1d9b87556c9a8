// The sixteen colours known without a screen, against the device they are known from: the
// viewer's schemes and its palette-file load on a fresh 640 x 480 screen after the pattern's
// scheme 1, the screen's palette read back.
#include "palette/pattern_colours.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "palette/palette_files.h"
#include "support/error_number_of.h"
#include "support/memory_image_bytes.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace dotveil {
namespace {

// The screen as a pattern leaves it (scheme 1 shown), the random source seeded, and then the
// palette chosen by `choose`; the screen's 16 colours afterwards.
PatternColours ThroughDevice(std::uint64_t seed, const testing::TempFolder& folder,
                             const std::function<void(Device&, PaletteTable&)>& choose) {
  testing::TestHost host;
  Device device(host, folder.path());
  device.SetScreenMode(ScreenMode::Graphics640x480);
  PaletteTable table;
  ApplyStandardPalette(device, table);
  device.SeedRandom(static_cast<double>(seed));
  choose(device, table);
  PatternColours shown{};
  for (int entry = 0; entry < kPaletteTableEntries; ++entry)
    shown[static_cast<std::size_t>(entry)] = device.screen().palette_entry(entry);
  return shown;
}

std::vector<std::byte> AsFileBytes(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::byte> file;
  for (const std::uint8_t byte : bytes) file.push_back(static_cast<std::byte>(byte));
  return file;
}

TEST(PatternColoursTest, EverySchemeGivesTheDevicesColoursForEverySeed) {
  std::vector<std::uint64_t> seeds = {std::numeric_limits<std::uint64_t>::max(),
                                      (std::uint64_t{1} << 53) + 1, 0x9E3779B97F4A7C15ULL};
  for (std::uint64_t seed = 0; seed < 300; ++seed) seeds.push_back(seed);
  for (std::uint64_t seed = 1; seed != 0; seed <<= 1) seeds.push_back(seed * 3);
  const struct {
    PaletteScheme scheme;
    void (*apply)(Device&, PaletteTable&);
  } schemes[] = {{PaletteScheme::Standard, [](Device&, PaletteTable&) {}},
                 {PaletteScheme::Random, ApplyRandomPalette},
                 {PaletteScheme::Grey, ApplyGreyPalette}};
  const testing::TempFolder folder;
  std::vector<PatternColours> random_colours;
  for (const auto& [scheme, apply] : schemes)
    for (const std::uint64_t seed : seeds) {
      const PatternColours colours = SchemeColours(scheme, seed);
      ASSERT_EQ(colours, ThroughDevice(seed, folder, apply))
          << "scheme " << static_cast<int>(scheme) << ", seed " << seed;
      if (scheme == PaletteScheme::Random) random_colours.push_back(colours);
    }
  // The seed reaches the random scheme: neighbouring seeds draw other colours.
  EXPECT_NE(random_colours[3], random_colours[4]);
}

TEST(PatternColoursTest, PaletteFilesGiveTheDevicesColoursOrItsError) {
  std::vector<std::uint8_t> full;  // distinct levels for every entry and channel
  for (int word = 0; word < 48; ++word) {
    full.push_back(static_cast<std::uint8_t>((word * 7 + 3) % 64));
    full.push_back(0);
  }
  std::vector<std::uint8_t> longer = full;
  longer.resize(400, 0xEE);  // bytes past the table are never taken
  std::vector<std::uint8_t> bright = full;
  bright[2 * 40] = 64;  // entry 8's blue above 63
  std::vector<std::uint8_t> negative = full;
  negative[2 * 5 + 1] = 0xFF;  // entry 5's red below 0
  const struct {
    std::string name;
    std::vector<std::uint8_t> bytes;
  } files[] = {
      {"whole table", testing::MemoryImageBytes(96, full)},
      {"first ten bytes only", testing::MemoryImageBytes(10, full)},
      {"no data", testing::MemoryImageBytes(0, {})},
      {"longer than the table", testing::MemoryImageBytes(400, longer)},
      {"header says less than given", testing::MemoryImageBytes(30, longer)},
      {"another identification", testing::MemoryImageBytes(96, full, 0x00, 12, 34)},
      {"level above 63", testing::MemoryImageBytes(96, bright)},
      {"level below 0", testing::MemoryImageBytes(96, negative)},
      {"shorter than its header says", testing::MemoryImageBytes(96, {1, 2, 3})},
      {"no whole header", {0xFD, 0, 0, 0, 0, 96}},
      {"empty", {}},
  };
  const testing::TempFolder folder;
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    folder.Write("TEST.PAL", bytes);
    PatternColours device_colours{};
    const int device_error = testing::ErrorNumberOf([&] {
      device_colours = ThroughDevice(0, folder, [](Device& device, PaletteTable& table) {
        LoadPaletteTable(device, table, "TEST.PAL");
      });
    });
    PatternColours colours{};
    const int error =
        testing::ErrorNumberOf([&] { colours = PaletteFileColours(AsFileBytes(bytes)); });
    EXPECT_EQ(error, device_error);
    if (device_error == 0) {
      EXPECT_EQ(colours, device_colours);
    }
  }
}

}  // namespace
}  // namespace dotveil
