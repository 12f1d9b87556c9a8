// Text from files and command lines made safe to print on a terminal: a name or a line read from
// a file could otherwise carry escape sequences that retitle, recolour or rewrite the user's
// terminal.
#pragma once

#include <string>
#include <string_view>

namespace dotveil {

// The text with every control character (C0, DEL and the C1 range) and every byte that is not
// part of well-formed UTF-8 written as \xNN; everything else, other characters of any script
// included, as it is.
std::string ForTerminal(std::string_view text);

}  // namespace dotveil
