// The names of keys in a headless script, and the key values they stand for, exactly as the
// keyboard delivers them to the program.
#pragma once

#include <optional>
#include <string_view>

#include "device/keys.h"

namespace dotveil {

// The key for a name: one printable character (UTF-8, of code page 437) or one of Enter, Esc,
// Backspace, Tab, Space, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, F1 to F12
// (any case). F10 comes out as its scan key, which the key queue takes as the quit event.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace dotveil
