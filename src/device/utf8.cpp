// UTF-8 decoding for typed text: strict (no overlong forms, no surrogates), since a key that
// reaches the program must be exactly the character the user meant.
#include "device/utf8.h"

#include "device/cp437.h"

namespace dotveil {

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string code_points;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int continuation = 0;
    char32_t value = 0;
    // The smallest value a sequence of this length may carry. The bytes C0 AF decode to 0x2F,
    // below 0x80, and are refused as overlong.
    char32_t lowest = 0;
    if (lead < 0x80) {
      value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      continuation = 1;
      value = lead & 0x1Fu;
      lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      continuation = 2;
      value = lead & 0x0Fu;
      lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      continuation = 3;
      value = lead & 0x07u;
      lowest = 0x10000;
    } else {
      // Reached by a continuation byte with no lead (0x80 to 0xBF) and by 0xF8 to 0xFF.
      return std::nullopt;
    }
    // Refuses a sequence cut off by the end of the text before its missing bytes are read.
    if (text.size() - i - 1 < static_cast<std::size_t>(continuation)) return std::nullopt;
    for (int k = 1; k <= continuation; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((byte & 0xC0) != 0x80) return std::nullopt;
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      value = (value << 6) | (byte & 0x3Fu);
    }
    // The upper limit needs its own test, since four bytes can carry values up to 0x1FFFFF.
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
      return std::nullopt;
    code_points.push_back(value);
    i += 1 + static_cast<std::size_t>(continuation);
  }
  return code_points;
}

std::string Utf8ToCp437(std::string_view text) {
  std::string characters;
  const std::optional<std::u32string> code_points = DecodeUtf8(text);
  // Callers cannot tell malformed text from text without any mapped character: both give an empty
  // string.
  if (!code_points) return characters;
  for (char32_t code_point : *code_points) {
    const int character = UnicodeToCp437(code_point);
    if (character >= 0) characters.push_back(static_cast<char>(character));
  }
  return characters;
}

}  // namespace dotveil
