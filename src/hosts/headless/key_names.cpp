#include "hosts/headless/key_names.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "hosts/common/utf8.h"

namespace dotveil {

namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

const std::array<NamedKey, 27>& NamedKeys() {
  static const std::array<NamedKey, 27> keys = {{
      {"Enter", CharKey(key_char::kEnter)},
      {"Esc", CharKey(key_char::kEscape)},
      {"Backspace", CharKey(key_char::kBackspace)},
      {"Tab", CharKey(key_char::kTab)},
      {"Space", CharKey(' ')},
      {"Up", ScanKey(scan::kUp)},
      {"Down", ScanKey(scan::kDown)},
      {"Left", ScanKey(scan::kLeft)},
      {"Right", ScanKey(scan::kRight)},
      {"Home", ScanKey(scan::kHome)},
      {"End", ScanKey(scan::kEnd)},
      {"PgUp", ScanKey(scan::kPageUp)},
      {"PgDn", ScanKey(scan::kPageDown)},
      {"Ins", ScanKey(scan::kInsert)},
      {"Del", ScanKey(scan::kDelete)},
      {"F1", ScanKey(scan::kF1)},
      {"F2", ScanKey(scan::kF2)},
      {"F3", ScanKey(scan::kF3)},
      {"F4", ScanKey(scan::kF4)},
      {"F5", ScanKey(scan::kF5)},
      {"F6", ScanKey(scan::kF6)},
      {"F7", ScanKey(scan::kF7)},
      {"F8", ScanKey(scan::kF8)},
      {"F9", ScanKey(scan::kF9)},
      {"F10", ScanKey(scan::kF10)},
      {"F11", ScanKey(scan::kF11)},
      {"F12", ScanKey(scan::kF12)},
  }};
  return keys;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  for (const NamedKey& named : NamedKeys())
    if (SameName(name, named.name)) return named.key;
  // One printable character: a single code point that code page 437 has, and not a control.
  const std::optional<std::u32string> code_points = DecodeUtf8(name);
  if (!code_points || code_points->size() != 1) return std::nullopt;
  const char32_t code_point = (*code_points)[0];
  if (code_point <= ' ' || code_point == 127) return std::nullopt;
  const std::string character = Utf8ToCp437(name);
  if (character.size() != 1) return std::nullopt;
  return CharKey(character[0]);
}

}  // namespace dotveil
