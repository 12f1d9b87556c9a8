// The title picture shown at start, the about page, and the way out through the text screen.
#include "app/screens.h"

#include <string>
#include <vector>

#include "app/program_exit.h"
#include "app/title_image.h"

namespace dotveil {

namespace {

// Each screen here sets its own mode and leaves the device in it. The title and about screens wait
// for a key and return, after which PrepareProgram or DrawMainMenu switches to 640 x 480.
// QuitProgram does not return: its exception unwinds to RunProgram, which closes the open files.
constexpr int kCreditIndent = 21;

struct AboutRow {
  int row;     // 0: the row that follows the one before
  int column;  // 0: the column that follows from the row alone
  int colour;
  std::string text;
};

std::vector<AboutRow> AboutRows() {
  const std::string indent(kCreditIndent, ' ');
  return {
      {2, 32, 12, "--- Dotveil ---"},
      {4, 37, 7, "v2.3"},
      {7, 28, 15, "Made by the Dotveil developers"},
      {12, 0, 7, "With thanks to ...."},
      {0, 0, 7, ""},
      {0, 0, 15, indent + "the users who tested it"},
      {0, 0, 7, indent + "everyone who sent a depth map"},
      {0, 0, 7, indent + "etc,"},
      {0, 0, 7, indent + "etc..."},
      {23, 0, 7, "Press any key to continue..."},
  };
}

}  // namespace

void ShowTitleScreen(Device& device) {
  device.SetScreenMode(ScreenMode::Graphics320x200);
  std::vector<std::int16_t> title_image(kTitleImageWords, 0);
  // Index 0 sets attribute 1 and index 30 attribute 31. The palette goes first so that the picture
  // appears in its own colours.
  for (int i = 0; i < static_cast<int>(kTitlePalette.size()); ++i) {
    const Rgb6& level = kTitlePalette[static_cast<std::size_t>(i)];
    device.SetPaletteEntry(static_cast<std::int16_t>(kTitlePaletteFirst + i), level.red,
                           level.green, level.blue);
  }
  device.LoadMemoryImage(kTitleFileName, AsBytes(std::span<std::int16_t>(title_image)), 0);
  device.DrawBlock(kTitleLeft, kTitleTop, title_image, kTitleBlockWord, BlockAction::BlockReplace);
  device.WaitForKey();
}

void ShowAboutScreen(Device& device) {
  device.SetScreenMode(ScreenMode::Text80x25);
  device.ClearScreen();
  for (const AboutRow& row : AboutRows()) {
    device.SetTextColour(row.colour);
    // A row of 0 sets no position, so the text follows the line end before it: the credits after
    // row 12 fill rows 13 to 17.
    if (row.row != 0 && row.column != 0) device.SetTextPosition(row.row, row.column);
    if (row.row != 0 && row.column == 0) device.SetTextPosition(row.row);
    device.PrintText(row.text, TextEnding::LineEnd);
  }
  device.WaitForKey();
}

void QuitProgram(Device& device) {
  device.SetScreenMode(ScreenMode::Text80x25);
  device.ClearScreen();
  // ProgramExit has no base type, so handlers for DeviceError on the way up do not stop it.
  throw ProgramExit{};
}

}  // namespace dotveil
