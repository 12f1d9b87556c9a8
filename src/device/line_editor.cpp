// The keyboard line editor: a prompt, then keys echoed at the cursor until Enter, with Backspace
// taking back the last character; the typed line's first field is the result.
#include <optional>
#include <string>

#include "device/device.h"
#include "device/field_reader.h"

namespace dotveil {

std::string Device::ReadKeyboardLine(std::string_view prompt, bool question_mark) {
  for (;;) {
    PrintText(prompt, TextEnding::NoBreak);
    if (question_mark) PrintText("? ", TextEnding::NoBreak);
    std::string line;
    for (;;) {
      const Key key = WaitKey();
      if (key.size() != 1) continue;  // cursor and function keys type nothing
      const char c = key[0];
      if (c == key_char::kEnter) break;
      if (c == key_char::kBackspace) {
        if (!line.empty()) {
          line.pop_back();
          screen_.EraseCharacterBeforeCursor();
        }
        continue;
      }
      if (static_cast<unsigned char>(c) < ' ') continue;  // Esc, Tab and other controls
      if (line.size() >= kMaxTypedLine) continue;
      line += c;
      screen_.PrintText(std::string_view(&c, 1), TextEnding::NoBreak);
    }
    screen_.PrintText("", TextEnding::LineEnd);
    FieldReader reader(line);
    std::optional<Field> field = reader.Next();
    if (field && field->ended_by_comma) {
      PrintText("Redo from start", TextEnding::LineEnd);
      continue;
    }
    return field ? field->text : std::string();
  }
}

}  // namespace dotveil
