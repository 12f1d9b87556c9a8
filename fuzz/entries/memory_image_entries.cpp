// Memory images loaded into the program's real stores: the palette table through the viewer's
// palette load, a depth plane, a pattern preview, the banner and the title picture, the last
// three then drawn as block images where the program draws them. A bad file must end in error
// 54 (a load) or 5 (a block that does not fit), never in a read or write beyond a store.
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/banner.h"
#include "app/screens.h"
#include "app/title_image.h"
#include "depth/data_set_files.h"
#include "fuzz_session.h"
#include "memory_image_rules.h"
#include "palette/palette_files.h"
#include "pattern/pattern_preview.h"

namespace dotveil::fuzz {

namespace {

constexpr const char* kPaletteName = "FUZZ.PAL";
constexpr const char* kPlaneName = "FUZZ.d1";

// Gives a copy detached from the words, so it can serve as a snapshot while a later load changes
// them.
template <typename Word, std::size_t N>
std::vector<std::uint8_t> BytesOf(const std::array<Word, N>& words) {
  std::vector<std::uint8_t> bytes(sizeof(words));
  std::memcpy(bytes.data(), words.data(), sizeof(words));
  return bytes;
}

std::vector<std::uint8_t> BytesOf(std::span<const std::int16_t> words) {
  std::vector<std::uint8_t> bytes(words.size_bytes());
  std::memcpy(bytes.data(), words.data(), words.size_bytes());
  return bytes;
}

// Describe("depth plane", 5, 54) gives "depth plane: error 5 where 54 was due".
std::string Describe(const char* what, int got, int expected) {
  return std::string(what) + ": error " + std::to_string(got) + " where " +
         std::to_string(expected) + " was due";
}

// After a block image was drawn (or refused): the error must be the one the rules give, and
// every pixel of the block must show the block's colour.
void CheckDrawnBlock(Outcome& outcome, const Screen& screen, const std::vector<std::uint8_t>& store,
                     std::size_t start, const BlockPlacement& place) {
  // The caller must already have put the number the drawing ended with, or 0, into outcome.error.
  const bool fits = BlockFits(store, start, place);
  const int due = fits ? 0 : error_number::kIllegalCall;
  if (outcome.error != due) {
    outcome.broken = Describe("block image", outcome.error, due);
    return;
  }
  // A block that does not fit and was refused with the right number is a proper answer. Its width
  // and height are not used, as they describe pixels that were never drawn.
  if (!fits) return;
  const int width = BlockWidth(store, start, place), height = BlockHeight(store, start);
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      if (screen.ReadPixel(place.x + column, place.y + row) !=
          BlockPixel(store, start, place, column, row)) {
        // The first wrong pixel settles the matter; the rest are not compared.
        outcome.broken = "a block pixel differs from the block image";
        return;
      }
}

// Loads the input as memory image file_name into store (of words), as the program does, and
// checks the load against the rules. False when the load ended the input.
template <typename Load>
bool LoadChecked(Outcome& outcome, Bytes input, std::span<std::int16_t> store, Load load) {
  // The snapshot has to come before the load, because a file smaller than the store must leave the
  // remaining bytes as they were, and the expected result is built from them.
  const std::vector<std::uint8_t> before = BytesOf(store);
  const std::optional<std::vector<std::uint8_t>> due = LoadedStore(input, before);
  try {
    load();
  } catch (const DeviceError& error) {
    outcome.error = error.number();
    // A refusal is proper only if the rules refuse the file too, and then only with error 54. When
    // they give a result, any error is wrong and 0 is named as due.
    if (due || outcome.error != error_number::kBadFileMode)
      outcome.broken = Describe("memory image", outcome.error, due ? 0 : 54);
    // False even for a proper refusal, since there is no loaded image to go on with.
    return false;
  }
  if (!due)
    outcome.broken = "a memory image loaded that is short or larger than its store";
  else if (BytesOf(store) != *due)
    outcome.broken = "the store does not hold the file's data bytes and its own other bytes";
  return outcome.broken.empty();
}

}  // namespace

// Compares the program's palette load with a result worked out beforehand. The table, the error
// number and the screen palette must agree with it.
Outcome RunPaletteFile(Bytes input) {
  FuzzSession session("palette_file");
  session.WriteFile(kPaletteName, input);
  Device& device = session.device();
  device.SetScreenMode(ScreenMode::Graphics640x480);
  PaletteTable table;
  // The levels start as 0, 1, 2 and so on, so a changed word shows up. All 48 of them are within
  // the range of 0 to 63, so a partly filled table is not refused because of its old words.
  for (std::size_t k = 0; k < table.levels.size(); ++k)
    table.levels[k] = static_cast<std::int16_t>(k);
  const std::vector<std::uint8_t> before = BytesOf(table.levels);
  // The table takes the first 96 data bytes of any complete memory image.
  std::vector<std::uint8_t> room(65535, 0);
  // With the table at the front of a much larger store, a file longer than the table is not
  // refused for its size, and the resize then cuts the result back to the table. An image of 10
  // data bytes replaces the first 5 levels and leaves levels 5 to 47 at their own numbers; one of
  // 200 data bytes counts for its first 96.
  std::copy(before.begin(), before.end(), room.begin());
  std::optional<std::vector<std::uint8_t>> due = LoadedStore(input, room);
  if (due) due->resize(before.size());

  // The name must be queued before the load asks for it. With no key waiting the host throws
  // KeysUsedUp, which the handler below does not catch.
  session.host().QueueText(std::string(kPaletteName) + "\r");
  Outcome outcome;
  try {
    LoadPaletteFile(device, table);
  } catch (const DeviceError& error) {
    outcome.error = error.number();
  }
  const std::vector<std::uint8_t> after = BytesOf(table.levels);
  // The words are signed, so a level can be out of range at either end: 64 is too high, and a word
  // with its top bit set is negative.
  const bool level_out_of_range =
      std::any_of(table.levels.begin(), table.levels.end(),
                  [](std::int16_t level) { return level < 0 || level > 63; });
  if (!due) {
    // A refused file must leave the table untouched as well as give the right number.
    if (outcome.error != error_number::kBadFileMode || after != before)
      outcome.broken = Describe("short palette file", outcome.error, 54) + " or the table changed";
  } else if (after != *due) {
    // The contents are checked before the levels, so a table with a bad level must still hold the
    // file's bytes.
    outcome.broken = "the table does not hold the file's first 96 data bytes";
  } else if (level_out_of_range != (outcome.error == error_number::kIllegalCall) ||
             (!level_out_of_range && outcome.error != 0)) {
    // Error 5 is due exactly when a level is out of range. A level of 64 that ends in error 0
    // fails the first test; levels all in range that end in some other error fail the second.
    outcome.broken = Describe("palette levels", outcome.error, level_out_of_range ? 5 : 0);
  } else if (outcome.error == 0) {
    // Reached only with all levels in range and no error, when the screen must show the table.
    for (int entry = 0; entry < kPaletteTableEntries; ++entry) {
      const Rgb6 shown = device.screen().palette_entry(entry);
      if (shown.red != table.red(entry) || shown.green != table.green(entry) ||
          shown.blue != table.blue(entry))
        outcome.broken = "the screen palette does not show the loaded table";
    }
  }
  outcome.checksum = Fold(FoldScreen(kFoldStart, device.screen()), after);
  return outcome;
}

Outcome RunDepthPlane(Bytes input) {
  FuzzSession session("depth_plane");
  session.WriteFile(kPlaneName, input);
  Outcome outcome;
  DepthPlane zero;
  // The expected plane starts from zeros, so bytes past the end of a small file must be 0.
  const std::optional<std::vector<std::uint8_t>> due = LoadedStore(input, BytesOf(zero.words()));
  DepthPlane plane;
  try {
    plane = LoadDepthPlane(session.device(), kPlaneName);
  } catch (const DeviceError& error) {
    outcome.error = error.number();
    if (due || outcome.error != error_number::kBadFileMode)
      outcome.broken = Describe("depth plane", outcome.error, due ? 0 : 54);
    return outcome;
  }
  if (!due)
    outcome.broken = "a depth plane loaded that is short or larger than a plane";
  else if (BytesOf(plane.words()) != *due)
    outcome.broken = "the plane does not hold the file's data bytes, zeros after them";
  outcome.checksum = FoldWords(kFoldStart, plane.words());
  return outcome;
}

Outcome RunPatternPreview(Bytes input) {
  FuzzSession session("pattern_preview");
  // The same bytes go under each pattern name, so whichever file the chosen kind needs is there.
  for (const char* name : kPatternFileNames) session.WriteFile(name, input);
  // The kind, 1 to 3, comes from the length, so an input always repeats its own run: 7 bytes leave
  // a remainder of 1 and give kind 2.
  const int kind = 1 + static_cast<int>(input.size() % 3);
  Device& device = session.device();
  device.SetScreenMode(ScreenMode::Graphics640x480);
  Outcome outcome;
  // The preview's own store, as ShowPatternPreview makes it; loaded a second time here to know
  // what the block image holds.
  std::vector<std::int16_t> store(kPreviewBufferWords, 0);
  const std::optional<std::vector<std::uint8_t>> loaded =
      LoadedStore(input, BytesOf(std::span<const std::int16_t>(store)));
  try {
    // Loading and drawing both happen in this call, so one error number covers both. Whether the
    // file should have loaded decides below which number is due.
    ShowPatternPreview(device, kind);
  } catch (const DeviceError& error) {
    outcome.error = error.number();
  }
  if (!loaded) {
    if (outcome.error != error_number::kBadFileMode)
      outcome.broken = Describe("pattern file", outcome.error, 54);
  } else {
    CheckDrawnBlock(outcome, device.screen(), *loaded, 0,
                    BlockPlacement{kPreviewLeft, kPreviewTop, 1, 640, 480});
  }
  outcome.checksum = FoldScreen(kFoldStart, device.screen());
  return outcome;
}

Outcome RunBanner(Bytes input) {
  FuzzSession session("banner");
  session.WriteFile(kBannerFileName, input);
  Device& device = session.device();
  Outcome outcome;
  BannerImage banner{};
  const bool loaded = LoadChecked(outcome, input, banner, [&] {
    device.LoadMemoryImage(kBannerFileName, AsBytes(std::span<std::int16_t>(banner)), 0);
  });
  // A refused or wrongly loaded banner is not drawn, and its checksum stays 0.
  if (!loaded) return outcome;
  device.SetScreenMode(ScreenMode::Graphics640x480);
  try {
    device.DrawBlock(kBannerLeft, kBannerTop, banner, 0, BlockAction::BlockReplace);
  } catch (const DeviceError& error) {
    // Still 0 before this, because LoadChecked gives true only for a load without error.
    outcome.error = error.number();
  }
  CheckDrawnBlock(outcome, device.screen(), BytesOf(std::span<const std::int16_t>(banner)), 0,
                  BlockPlacement{kBannerLeft, kBannerTop, 1, 640, 480});
  outcome.checksum = FoldScreen(kFoldStart, device.screen());
  return outcome;
}

Outcome RunTitle(Bytes input) {
  FuzzSession session("title");
  session.WriteFile(kTitleFileName, input);
  Device& device = session.device();
  // It has to be queued before the title is shown, or the wait would end in KeysUsedUp instead of
  // a result.
  session.host().QueueKey(CharKey(' '));  // the title waits for a key
  Outcome outcome;
  // This store is never drawn; it gives the size and the zeros from which the expected contents
  // are worked out.
  std::vector<std::int16_t> title(kTitleImageWords, 0);
  const std::optional<std::vector<std::uint8_t>> loaded =
      LoadedStore(input, BytesOf(std::span<const std::int16_t>(title)));
  try {
    ShowTitleScreen(device);
  } catch (const DeviceError& error) {
    outcome.error = error.number();
  }
  if (!loaded) {
    if (outcome.error != error_number::kBadFileMode)
      outcome.broken = Describe("title file", outcome.error, 54);
  } else {
    // The block starts at a word index, doubled here because the store is compared in bytes.
    CheckDrawnBlock(outcome, device.screen(), *loaded, 2 * kTitleBlockWord,
                    BlockPlacement{kTitleLeft, kTitleTop, 8, 320, 200});
  }
  outcome.checksum = FoldScreen(kFoldStart, device.screen());
  return outcome;
}

}  // namespace dotveil::fuzz
