// Palette files: the viewer's palette table saved as, or loaded from, a memory image of its 96
// bytes under a name typed into a small panel in the top-left corner of the screen.
#include "palette/palette_files.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "device/file_names.h"
#include "device/file_system.h"
#include "palette/palette_schemes.h"

namespace dotveil {

namespace {

// The name panel, corners included: 171 x 51 pixels, a block image of 2246 words.
constexpr int kPanelRight = 170;
constexpr int kPanelBottom = 50;
constexpr std::size_t kPanelBufferWords = 2247;
// The panel's two text rows, from its first column: the prompt, then the typed name.
constexpr int kPromptRow = 1;
constexpr int kNameRow = 2;
constexpr int kPanelTextColumn = 1;
constexpr std::int16_t kBackgroundAttribute = 0;  // shown black under the panel
constexpr std::string_view kExtension = ".PAL";

bool EndsWithExtension(std::string_view name) {
  const std::string_view tail = name.substr(name.size() - kExtension.size());
  return file_names::EqualIgnoringCase(tail, kExtension);
}

// A block image of the whole screen, as it stands now.
std::vector<std::int16_t> CaptureWholeScreen(Device& device) {
  const ModeGeometry& geometry = device.screen().geometry();
  std::vector<std::int16_t> store(
      device.screen().BlockImageWords(geometry.width_px, geometry.height_px));
  device.CaptureBlock(0, 0, geometry.width_px - 1, geometry.height_px - 1, store, 0);
  return store;
}

// Asks for a name in the panel and puts the screen back before returning it, so that the
// stereogram is whole again whatever happens to the file afterwards. The panel is put back as
// the block it was; the whole screen is put back after it, because the echo of a long name, a
// "Redo from start" row or a scroll of the text rows reaches past the panel.
std::string AskPaletteFileName(Device& device) {
  std::vector<std::int16_t> panel(kPanelBufferWords);
  // The screen only: the panel is light grey on black whatever the stereogram shows.
  device.SetPaletteEntry(kBackgroundAttribute, 0, 0, 0);
  device.SetPaletteEntry(kLightGreyAttribute, kLightGreyLevel, kLightGreyLevel, kLightGreyLevel);
  const std::vector<std::int16_t> whole_screen = CaptureWholeScreen(device);
  device.CaptureBlock(0, 0, kPanelRight, kPanelBottom, panel, 0);
  device.DrawLine(0, 0, kPanelRight, kPanelBottom, kBackgroundAttribute, LineShape::FilledBox);
  device.SetTextColour(kLightGreyAttribute);
  device.SetTextPosition(kPromptRow, kPanelTextColumn);
  device.PrintText("Enter Filename :", TextEnding::LineEnd);
  device.SetTextPosition(kNameRow, kPanelTextColumn);
  const std::string typed = device.ReadKeyboardLine("", true);
  device.DrawBlock(0, 0, panel, 0, BlockAction::BlockReplace);
  device.DrawBlock(0, 0, whole_screen, 0, BlockAction::BlockReplace);
  return PaletteFileName(typed);
}

}  // namespace

std::string PaletteFileName(std::string_view typed_name) {
  std::string name(typed_name);
  if (name.size() >= kExtension.size() && !EndsWithExtension(name)) name += kExtension;
  return name;
}

void SavePaletteFile(Device& device, const PaletteTable& table) {
  const std::string name = AskPaletteFileName(device);
  const std::span<const std::byte> bytes = AsBytes(table.words());
  device.SaveMemoryImage(name, bytes, 0, bytes.size());
}

void LoadPaletteTable(Device& device, PaletteTable& table, std::string_view file_name) {
  // The file is read into a store that holds any memory image, seeded with the table, and only
  // the table's 96 bytes are taken from it: a longer file cannot overrun the table, and after a
  // shorter one the table's later bytes keep their values. A failed load leaves the table as it
  // was.
  const std::span<std::byte> table_bytes = AsBytes(table.words());
  std::vector<std::byte> image(memory_image::kMaxDataBytes);
  std::copy(table_bytes.begin(), table_bytes.end(), image.begin());
  device.LoadMemoryImage(file_name, image, 0);
  std::copy_n(image.begin(), table_bytes.size(), table_bytes.begin());
  for (int entry = 0; entry < kPaletteTableEntries; ++entry) ShowPaletteEntry(device, table, entry);
}

void LoadPaletteFile(Device& device, PaletteTable& table) {
  LoadPaletteTable(device, table, AskPaletteFileName(device));
}

}  // namespace dotveil
