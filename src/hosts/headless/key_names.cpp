#include "hosts/headless/key_names.h"

#include <algorithm>
#include <cctype>

#include "hosts/common/named_keys.h"

namespace dotveil {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  for (const NamedKey& named : NamedKeys())
    if (SameName(name, named.script_name)) return named.key;
  // One printable character: a single code point that code page 437 has, and not a control.
  // (A control or the blank is a code point of one byte.)
  if (name.size() == 1 && (static_cast<unsigned char>(name[0]) <= ' ' || name[0] == 127))
    return std::nullopt;
  const std::optional<char> character = SingleCp437Character(name);
  if (!character) return std::nullopt;
  return CharKey(*character);
}

}  // namespace dotveil
