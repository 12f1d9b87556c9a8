/*
 * Holds the fixed table that ties each key's two names to its key value, and narrows a piece of
 * UTF-8 text to one code page 437 character.
 */
#include "hosts/common/named_keys.h"

#include <array>
#include <string>

#include "device/utf8.h"

namespace dotveil {

std::span<const NamedKey> NamedKeys() {
  // Built on the first call and kept until the program ends, so the returned span stays valid. A
  // row added without raising 27 does not compile.
  static const std::array<NamedKey, 27> keys = {{
      {"Enter", "Enter", CharKey(key_char::kEnter)},
      {"Esc", "Escape", CharKey(key_char::kEscape)},
      {"Backspace", "Backspace", CharKey(key_char::kBackspace)},
      {"Tab", "Tab", CharKey(key_char::kTab)},
      {"Space", "", CharKey(' ')},
      {"Up", "ArrowUp", ScanKey(scan::kUp)},
      {"Down", "ArrowDown", ScanKey(scan::kDown)},
      {"Left", "ArrowLeft", ScanKey(scan::kLeft)},
      {"Right", "ArrowRight", ScanKey(scan::kRight)},
      {"Home", "Home", ScanKey(scan::kHome)},
      {"End", "End", ScanKey(scan::kEnd)},
      {"PgUp", "PageUp", ScanKey(scan::kPageUp)},
      {"PgDn", "PageDown", ScanKey(scan::kPageDown)},
      {"Ins", "Insert", ScanKey(scan::kInsert)},
      {"Del", "Delete", ScanKey(scan::kDelete)},
      {"F1", "F1", ScanKey(scan::kF1)},
      {"F2", "F2", ScanKey(scan::kF2)},
      {"F3", "F3", ScanKey(scan::kF3)},
      {"F4", "F4", ScanKey(scan::kF4)},
      {"F5", "F5", ScanKey(scan::kF5)},
      {"F6", "F6", ScanKey(scan::kF6)},
      {"F7", "F7", ScanKey(scan::kF7)},
      {"F8", "F8", ScanKey(scan::kF8)},
      {"F9", "F9", ScanKey(scan::kF9)},
      {"F10", "F10", ScanKey(scan::kF10)},
      {"F11", "F11", ScanKey(scan::kF11)},
      {"F12", "F12", ScanKey(scan::kF12)},
  }};
  return keys;
}

std::optional<char> SingleCp437Character(std::string_view utf8) {
  const std::optional<std::u32string> code_points = DecodeUtf8(utf8);
  // Counts code points, not bytes: an accented letter sent as one code point passes, but a plain
  // letter followed by a combining accent is two and is turned away.
  if (!code_points || code_points->size() != 1) return std::nullopt;
  const std::string character = Utf8ToCp437(utf8);
  // A conversion that gives anything but one byte is refused, which also keeps the index below in
  // range.
  if (character.size() != 1) return std::nullopt;
  return character[0];
}

}  // namespace dotveil
