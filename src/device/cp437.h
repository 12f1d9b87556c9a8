// Code page 437 as Unicode: the characters every code shows, 1..31 and 127 as their symbols.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace dotveil {

extern const std::array<char32_t, 256> kCp437ToUnicode;

// The UTF-8 form of a code page 437 character (0 becomes a blank).
std::string Cp437ToUtf8(std::uint8_t character);
// The code page 437 code of a Unicode character, or -1 where the code page has none.
int UnicodeToCp437(char32_t code_point);

}  // namespace dotveil
