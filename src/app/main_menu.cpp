// The main menu's key loop and the actions of its items.
#include "app/main_menu.h"

#include <string>

#include "app/menu_items.h"
#include "app/menu_screen.h"
#include "app/screens.h"
#include "depth/data_set_loader.h"
#include "depth/pcx_import.h"
#include "pattern/pattern_generators.h"
#include "pattern/pattern_preview.h"
#include "render/stereogram_renderer.h"

namespace dotveil {

namespace {

// RunMainMenu draws the screen and hands over to RunMenuKeys, which turns each key into a
// selection, moves the highlight box and, on Enter, has RunItem start the chosen item. The
// AfterAction that comes back decides the path: KeepScreen goes on reading keys with the selection
// kept, FullRedraw returns to RunMainMenu for a new screen and selection 0. The loops end only by
// an exception, such as the one QuitProgram throws.
constexpr const char* kNeedDataMessage = "Need data to make a RDS.";
constexpr int kNeedDataColumn = 8;
constexpr int kNeedDataColour = 15;
constexpr int kAfterMessageColour = 7;
constexpr int kQuitPromptColumn = 13;
constexpr const char* kQuitPrompt = "Are you sure ";
constexpr std::size_t kQuitPromptBlanks = 16;  // columns 13 to 28

enum class AfterAction { KeepScreen, FullRedraw };

void RefuseDrawing(Device& device) {
  device.SetTextPosition(kMessageRow, kNeedDataColumn);
  device.SetTextColour(kNeedDataColour);
  device.PrintText(kNeedDataMessage, TextEnding::LineEnd);
  device.WaitForKey();
  device.SetTextPosition(kMessageRow, kNeedDataColumn);
  device.SetTextColour(kAfterMessageColour);
  // The blanks are counted from the message, 24 of them over columns 8 to 31, so a changed text is
  // still wiped completely.
  device.PrintText(std::string(std::string_view(kNeedDataMessage).size(), ' '),
                   TextEnding::LineEnd);
}

AfterAction DrawRds(ProgramContext& context) {
  Device& device = context.device;
  AppState& state = context.state;
  if (state.data_set.file_name == kNotLoaded) {
    RefuseDrawing(device);
    return AfterAction::KeepScreen;
  }
  // No prompt: the menu stays as it is until the key comes.
  state.render_mode = RenderModeOfKey(device.WaitKey());
  BuildPattern(device, context.table, state.pattern_kind);
  DrawStereogram(device, state, context.table);
  return AfterAction::FullRedraw;
}

AfterAction AskToQuit(Device& device) {
  device.SetTextPosition(kMessageRow, kQuitPromptColumn);
  const std::string answer = device.ReadKeyboardLine(kQuitPrompt, true);
  // The empty check comes first because answer[0] is read next. Both "y" and "Yes" leave by
  // QuitProgram's exception, so the lines below run for other answers only.
  if (!answer.empty() && AsciiUpper(answer[0]) == 'Y') QuitProgram(device);
  device.SetTextPosition(kMessageRow, kQuitPromptColumn);
  device.PrintText(std::string(kQuitPromptBlanks, ' '), TextEnding::LineEnd);
  return AfterAction::KeepScreen;
}

AfterAction RunItem(ProgramContext& context, int selection) {
  Device& device = context.device;
  switch (selection) {
    case kProcessPcxItem:
      ProcessPcxFile(device, context.state.data_set, context.state.end_of_file);
      return AfterAction::FullRedraw;
    case kLoadDataSetItem:
      LoadDataSet(device, context.state.data_set, context.state.end_of_file);
      return AfterAction::FullRedraw;
    case kChangePatternItem:
      ChangePattern(device, context.state.pattern_kind);
      return AfterAction::KeepScreen;
    case kDrawRdsItem:
      return DrawRds(context);
    case kAboutItem:
      ShowAboutScreen(device);
      return AfterAction::FullRedraw;
    case kQuitItem:
      return AskToQuit(device);
    default:
      return AfterAction::KeepScreen;  // the empty entries are never selected
  }
}

// Reads keys and runs items until one of them leaves the screen to be drawn again.
void RunMenuKeys(ProgramContext& context) {
  Device& device = context.device;
  int selection = 0;
  for (;;) {
    const Key key = AsciiUpper(device.WaitKey());
    const int previous = selection;
    selection = SelectionAfterKey(selection, key);
    const bool chosen = key == CharKey(key_char::kEnter);
    // Neighbouring boxes share a pixel row: item 0's bottom and item 1's top are both row 175.
    // Erasing before drawing keeps the new box whole, and puts the box back when the selection has
    // not moved.
    DrawHighlightBox(device, previous, kEraseColour);
    DrawHighlightBox(device, selection, kHighlightColour);
    if (chosen && RunItem(context, selection) == AfterAction::FullRedraw) return;
  }
}

}  // namespace

std::int16_t RenderModeOfKey(const Key& key) {
  // The cast keeps codes above 127 from turning negative, and an empty key counts as code 0,
  // giving -48 like a cursor key.
  const int first = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
  return static_cast<std::int16_t>(first - '0');
}

void RunMainMenu(ProgramContext& context) {
  for (;;) {
    DrawMainMenu(context);
    RunMenuKeys(context);
  }
}

}  // namespace dotveil
