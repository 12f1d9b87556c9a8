// Help text as the command-line hosts print it: numbers without trailing zeros, and prose
// wrapped into lines of a terminal's width.
#pragma once

#include <cstddef>
#include <string>

namespace dotveil {

// A number as the help writes it: no trailing zeros, no point without a fraction.
std::string ShortNumber(double value);

// Text wrapped into lines of at most kHelpColumns, the first starting after `first`, the others
// after `indent` spaces; a word longer than a line stands on its own.
std::string WrappedHelp(const std::string& first, const std::string& text, std::size_t indent);

inline constexpr std::size_t kHelpColumns = 88;

}  // namespace dotveil
