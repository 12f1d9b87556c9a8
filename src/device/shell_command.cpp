// The one shell command the program runs, "dir *.EXT>temp.tmp", told apart from any other.
#include "device/shell_command.h"

#include <algorithm>
#include <cctype>

#include "device/file_system.h"

namespace dotveil {

namespace {

constexpr std::size_t kMaxExtensionChars = 3;  // as in NAME.EXT

}  // namespace

std::optional<std::string> ListingExtension(std::string_view command_line) {
  std::string text;
  // Spaces are dropped even inside words and letters are lowered, so "DIR *.D2 > TEMP.TMP" becomes
  // "dir*.d2>temp.tmp". A tab stays and makes the match fail.
  for (char c : command_line)
    if (c != ' ') text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string prefix = "dir*.";
  const std::string suffix = std::string(">") + kListingFileName;
  // The length test leaves at least one character between prefix and suffix, so the subtraction in
  // substr below cannot wrap.
  if (text.size() <= prefix.size() + suffix.size() || !text.starts_with(prefix) ||
      !text.ends_with(suffix))
    return std::nullopt;
  std::string extension = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
  // Letters and digits only: a wildcard, a path separator or a second redirection is refused.
  if (extension.empty() || extension.size() > kMaxExtensionChars ||
      !std::all_of(extension.begin(), extension.end(),
                   [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
    return std::nullopt;
  return extension;
}

}  // namespace dotveil
