// Key-down events as program keys. Printable characters come from text input only; key-down
// events give the keys that type no text (Enter, Esc, Backspace, Tab) and the cursor, keypad
// and function keys, through one table, so that no character ever arrives twice.
#pragma once

#include <SDL_keyboard.h>

#include <optional>
#include <string>
#include <string_view>

#include "device/keys.h"

namespace dotveil {

// The key a key-down event stands for, or nullopt when it types text (or nothing).
std::optional<Key> KeyFromKeyDown(const SDL_Keysym& keysym);

// True for the window's own shortcut, Alt+Enter (full screen on and off).
bool IsFullScreenToggle(const SDL_Keysym& keysym);

// True for Print Screen, which the window host keeps for itself (a picture of the screen).
bool IsScreenPictureKey(const SDL_Keysym& keysym);

// The keys of a text input event: each character that code page 437 has.
std::string TextInputKeys(std::string_view utf8_text);

}  // namespace dotveil
