// The page's key-down events as program keys, through one table: the keys that type no text
// (Enter, Esc, Backspace, Tab), the cursor, editing and function keys by their KeyboardEvent
// key names, and every other key by the character it types. The codes are the ones the window
// host sends for the same keys; Alt+Enter and Print Screen are the page's own, as they are the
// window's.
#pragma once

#include <string>

#include "device/keys.h"

namespace dotveil {

// The parts of a KeyboardEvent that decide its meaning.
struct WebKeyDown {
  std::string key;  // KeyboardEvent.key: "Enter", "ArrowUp", "F10", "a", "é", ...
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

struct WebKeyMeaning {
  enum class Kind {
    None,              // not the program's: the browser keeps it (Ctrl+R, a lone Shift, ...)
    ProgramKey,        // key goes to the program
    FullScreenToggle,  // Alt+Enter
    ScreenPicture,     // Print Screen
  };
  Kind kind = Kind::None;
  Key key;  // for ProgramKey
};

WebKeyMeaning MeaningOfKeyDown(const WebKeyDown& event);

}  // namespace dotveil
