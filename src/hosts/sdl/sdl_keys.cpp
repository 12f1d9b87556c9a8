/*
 * Sorts key-down events by a fixed order of tests: the window's own shortcuts give no key, then
 * the keypad is matched by scancode while Num Lock is off, then the remaining keys by keycode.
 * Whatever matches neither table yields nullopt, and its character, if it types one, comes through
 * TextInputKeys instead.
 */
#include "hosts/sdl/sdl_keys.h"

#include <array>

#include "device/utf8.h"

namespace dotveil {

namespace {

struct KeyByCode {
  SDL_Keycode code;
  Key key;
};

// The size must equal the number of rows: a spare one would be zero-filled, and code 0 is
// SDLK_UNKNOWN, so unrecognised keys would match it.
const std::array<KeyByCode, 27>& KeysByKeycode() {
  static const std::array<KeyByCode, 27> keys = {{
      {SDLK_RETURN, CharKey(key_char::kEnter)},
      {SDLK_KP_ENTER, CharKey(key_char::kEnter)},
      {SDLK_ESCAPE, CharKey(key_char::kEscape)},
      {SDLK_BACKSPACE, CharKey(key_char::kBackspace)},
      {SDLK_TAB, CharKey(key_char::kTab)},
      {SDLK_UP, ScanKey(scan::kUp)},
      {SDLK_DOWN, ScanKey(scan::kDown)},
      {SDLK_LEFT, ScanKey(scan::kLeft)},
      {SDLK_RIGHT, ScanKey(scan::kRight)},
      {SDLK_HOME, ScanKey(scan::kHome)},
      {SDLK_END, ScanKey(scan::kEnd)},
      {SDLK_PAGEUP, ScanKey(scan::kPageUp)},
      {SDLK_PAGEDOWN, ScanKey(scan::kPageDown)},
      {SDLK_INSERT, ScanKey(scan::kInsert)},
      {SDLK_DELETE, ScanKey(scan::kDelete)},
      {SDLK_F1, ScanKey(scan::kF1)},
      {SDLK_F2, ScanKey(scan::kF2)},
      {SDLK_F3, ScanKey(scan::kF3)},
      {SDLK_F4, ScanKey(scan::kF4)},
      {SDLK_F5, ScanKey(scan::kF5)},
      {SDLK_F6, ScanKey(scan::kF6)},
      {SDLK_F7, ScanKey(scan::kF7)},
      {SDLK_F8, ScanKey(scan::kF8)},
      {SDLK_F9, ScanKey(scan::kF9)},
      {SDLK_F10, ScanKey(scan::kF10)},
      {SDLK_F11, ScanKey(scan::kF11)},
      {SDLK_F12, ScanKey(scan::kF12)},
  }};
  return keys;
}

struct KeyByScancode {
  SDL_Scancode code;
  Key key;
};

// The keypad as cursor keys while Num Lock is off; with Num Lock on it types digits, which
// arrive as text.
const std::array<KeyByScancode, 10>& KeypadCursorKeys() {
  static const std::array<KeyByScancode, 10> keys = {{
      {SDL_SCANCODE_KP_8, ScanKey(scan::kUp)},
      {SDL_SCANCODE_KP_2, ScanKey(scan::kDown)},
      {SDL_SCANCODE_KP_4, ScanKey(scan::kLeft)},
      {SDL_SCANCODE_KP_6, ScanKey(scan::kRight)},
      {SDL_SCANCODE_KP_7, ScanKey(scan::kHome)},
      {SDL_SCANCODE_KP_1, ScanKey(scan::kEnd)},
      {SDL_SCANCODE_KP_9, ScanKey(scan::kPageUp)},
      {SDL_SCANCODE_KP_3, ScanKey(scan::kPageDown)},
      {SDL_SCANCODE_KP_0, ScanKey(scan::kInsert)},
      {SDL_SCANCODE_KP_PERIOD, ScanKey(scan::kDelete)},
  }};
  return keys;
}

}  // namespace

std::optional<Key> KeyFromKeyDown(const SDL_Keysym& keysym) {
  // Alt+Enter has to be refused here, since the keycode table below would match its SDLK_RETURN
  // and deliver an Enter.
  if (IsFullScreenToggle(keysym) || IsScreenPictureKey(keysym)) return std::nullopt;
  // Scancodes name the physical key, so keypad 8 gives kUp with Num Lock off; with it on this loop
  // is skipped, the keycode table has no keypad digits, and the result is nullopt.
  if ((keysym.mod & KMOD_NUM) == 0)
    for (const KeyByScancode& entry : KeypadCursorKeys())
      if (keysym.scancode == entry.code) return entry.key;
  for (const KeyByCode& entry : KeysByKeycode())
    if (keysym.sym == entry.code) return entry.key;
  return std::nullopt;
}

bool IsFullScreenToggle(const SDL_Keysym& keysym) {
  // KMOD_ALT covers both the left and the right Alt key.
  return (keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER) && (keysym.mod & KMOD_ALT);
}

bool IsScreenPictureKey(const SDL_Keysym& keysym) { return keysym.sym == SDLK_PRINTSCREEN; }

std::string TextInputKeys(std::string_view utf8_text) { return Utf8ToCp437(utf8_text); }

}  // namespace dotveil
