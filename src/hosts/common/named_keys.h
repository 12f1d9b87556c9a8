// The keys that have names rather than characters, with the name a headless script gives each
// and the name browsers give it (KeyboardEvent.key), and the key value the program reads for it.
// The headless driver and the web page both read their keys through this one table.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "device/keys.h"

namespace dotveil {

struct NamedKey {
  std::string_view script_name;
  std::string_view browser_name;  // empty: browsers report the key as the character it types
  Key key;
};

std::span<const NamedKey> NamedKeys();

// The code page 437 character of a UTF-8 text that is exactly one code point, or nullopt (more
// or fewer code points, not UTF-8, or a character the code page lacks).
std::optional<char> SingleCp437Character(std::string_view utf8);

}  // namespace dotveil
