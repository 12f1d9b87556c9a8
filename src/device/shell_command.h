// The shell command line the program may run: the folder's listing of one extension into the
// listing file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dotveil {

// "dir *.EXT>temp.tmp" with any blanks around its words and in any case: the extension, or
// nullopt for any other command line.
std::optional<std::string> ListingExtension(std::string_view command_line);

}  // namespace dotveil
