// Key values as the program reads them: one character for an ordinary key, or character 0 and a
// scan character for a cursor or function key.
#pragma once

#include <string>
#include <string_view>

namespace dotveil {

using Key = std::string;  // empty: no key

namespace key_char {
inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
inline constexpr char kEnter = 13;
inline constexpr char kEscape = 27;
}  // namespace key_char

// PC scan characters that follow character 0.
namespace scan {
inline constexpr char kF1 = 59;
inline constexpr char kF2 = 60;
inline constexpr char kF3 = 61;
inline constexpr char kF4 = 62;
inline constexpr char kF5 = 63;
inline constexpr char kF6 = 64;
inline constexpr char kF7 = 65;
inline constexpr char kF8 = 66;
inline constexpr char kF9 = 67;
inline constexpr char kF10 = 68;
inline constexpr char kHome = 71;       // 'G'
inline constexpr char kUp = 72;         // 'H'
inline constexpr char kPageUp = 73;     // 'I'
inline constexpr char kLeft = 75;       // 'K'
inline constexpr char kRight = 77;      // 'M'
inline constexpr char kEnd = 79;        // 'O'
inline constexpr char kDown = 80;       // 'P'
inline constexpr char kPageDown = 81;   // 'Q'
inline constexpr char kInsert = 82;     // 'R'
inline constexpr char kDelete = 83;     // 'S'
inline constexpr char kF11 = static_cast<char>(133);
inline constexpr char kF12 = static_cast<char>(134);
}  // namespace scan

inline Key CharKey(char c) { return Key(1, c); }
inline Key ScanKey(char scan_char) { return Key{'\0', scan_char}; }

inline bool IsScanKey(std::string_view key, char scan_char) {
  return key.size() == 2 && key[0] == '\0' && key[1] == scan_char;
}

// The ASCII letters a..z as A..Z; every other character as it is.
constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A key as the menus compare it: an ordinary key's letter upper-cased; a cursor or function key
// (character 0 and a scan character) as it is.
inline Key AsciiUpper(Key key) {
  if (key.size() == 1) key[0] = AsciiUpper(key[0]);
  return key;
}

}  // namespace dotveil
