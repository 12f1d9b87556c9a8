// UTF-8 as the hosts receive it (typed text, script lines) turned into code page 437 characters,
// the only characters the program knows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dotveil {

// The code points of a UTF-8 text, or nullopt when it is not well-formed UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view text);

// The code page 437 characters of a UTF-8 text, one per code point; code points the code page
// has no character for are left out. A text that is not UTF-8 gives nothing.
std::string Utf8ToCp437(std::string_view text);

}  // namespace dotveil
