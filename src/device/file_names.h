// The rules for the names of the folder's files: which names the program accepts, comparing
// names without regard to case, short names of at most 8.3 characters, and the short alias under
// which any other name is listed and can be opened.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dotveil::file_names {

inline constexpr std::size_t kMaxNameBytes = 255;
inline constexpr std::size_t kShortBaseChars = 8;
inline constexpr std::size_t kShortExtensionChars = 3;

// A name without a directory part, a drive, "..", characters that no file name may hold or
// control characters, not all blanks, at most kMaxNameBytes long.
bool IsValidFileName(std::string_view name);

std::string UpperCase(std::string_view text);
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// What follows the last dot, or "" when there is none.
std::string_view ExtensionOf(std::string_view name);

// The name upper-cased when it is a short name (1 to 8 usable characters, then optionally a dot
// and 1 to 3 more), else nullopt. Usable characters are those every listing reader can take:
// letters, digits and ! # $ % & ' ( ) - @ ^ _ ` { } ~; never a blank, comma or quote.
std::optional<std::string> AsShortName(std::string_view name);

// The alias of a name that is no short name: first usable characters, "~N" with the smallest N
// for which taken(candidate) is false, then up to three usable characters of its extension.
std::string ShortAliasWhere(std::string_view long_name,
                            const std::function<bool(const std::string&)>& taken);

struct FolderName {
  std::string name;        // as the folder holds it
  std::string short_name;  // upper case; the name itself or its alias
};

// Every name in the folder, sorted without regard to case (equal ones in byte order).
// Empty when the folder cannot be read.
std::vector<std::string> FolderEntryNames(const std::filesystem::path& folder);

// The listed names of a folder's entries, in the order given: names that are short names keep
// them (the first of two that differ only in case), the others get aliases in that order.
// Hidden names (a leading dot) are not listed and get none.
std::vector<FolderName> AssignShortNames(const std::vector<std::string>& sorted_names);

}  // namespace dotveil::file_names
