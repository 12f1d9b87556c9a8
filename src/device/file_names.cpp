// Name rules of the folder's files and the short names under which the directory listing shows
// them. The listing reader cuts a name at its first blank and splits a line at a comma, so any
// name that holds such characters, or is longer than 8.3, is listed under an alias instead.
#include "device/file_names.h"

#include <algorithm>
#include <system_error>
#include <unordered_set>

#include "device/file_system.h"
#include "device/keys.h"

namespace dotveil::file_names {

namespace {

constexpr std::string_view kForbiddenCharacters = "<>:\"|?*/\\";
constexpr std::string_view kUsablePunctuation = "!#$%&'()-@^_`{}~";
constexpr char kDelete = 127;
constexpr std::size_t kAliasBaseChars = 6;
constexpr char kAliasMark = '~';
constexpr std::string_view kEmptyAliasBase = "_";

bool IsUsable(char c) {
  const char upper = AsciiUpper(c);
  return (upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9') ||
         kUsablePunctuation.find(upper) != std::string_view::npos;
}

std::string UsableUpper(std::string_view text, std::size_t most) {
  std::string usable;
  for (char c : text) {
    if (usable.size() == most) break;
    if (IsUsable(c)) usable += AsciiUpper(c);
  }
  return usable;
}

bool AllUsable(std::string_view text) { return std::all_of(text.begin(), text.end(), IsUsable); }

bool IsHidden(std::string_view name) { return !name.empty() && name.front() == '.'; }

// Base and extension of a name, split at its last dot (a leading dot starts no extension).
std::pair<std::string_view, std::string_view> SplitName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

}  // namespace

bool IsValidFileName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameBytes) return false;
  if (name.find_first_not_of(' ') == std::string_view::npos) return false;
  if (name == "." || name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    if (static_cast<unsigned char>(c) < ' ' || c == kDelete) return false;
    if (kForbiddenCharacters.find(c) != std::string_view::npos) return false;
  }
  return true;
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = AsciiUpper(c);
  return upper;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiUpper(x) == AsciiUpper(y);
         });
}

std::string_view ExtensionOf(std::string_view name) { return SplitName(name).second; }

std::optional<std::string> AsShortName(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > kShortBaseChars || !AllUsable(base)) return std::nullopt;
  if (dot != std::string_view::npos &&
      (extension.empty() || extension.size() > kShortExtensionChars || !AllUsable(extension)))
    return std::nullopt;
  return UpperCase(name);
}

std::string ShortAliasWhere(std::string_view long_name,
                            const std::function<bool(const std::string&)>& taken) {
  const auto [base_part, extension_part] = SplitName(long_name);
  std::string base = UsableUpper(base_part, kAliasBaseChars);
  if (base.empty()) base = kEmptyAliasBase;
  const std::string extension = UsableUpper(extension_part, kShortExtensionChars);
  for (unsigned long number = 1;; ++number) {
    const std::string tail = kAliasMark + std::to_string(number);
    // A longer number takes its room from the base, so the alias stays within eight characters.
    std::string candidate =
        base.substr(0, kShortBaseChars - std::min(tail.size(), kShortBaseChars - 1));
    candidate += tail;
    if (!extension.empty()) candidate += "." + extension;
    if (!taken(candidate)) return candidate;
  }
}

std::vector<std::string> FolderEntryNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string upper_a = UpperCase(a);
    const std::string upper_b = UpperCase(b);
    return upper_a != upper_b ? upper_a < upper_b : a < b;
  });
  return names;
}

std::vector<FolderName> AssignShortNames(const std::vector<std::string>& sorted_names) {
  std::vector<FolderName> listed;
  std::unordered_set<std::string> taken;
  std::vector<std::size_t> needing_alias;
  // Real short names first, so that no alias can take the name of a file that has it.
  for (const std::string& name : sorted_names) {
    if (IsHidden(name)) continue;
    std::optional<std::string> short_name = AsShortName(name);
    if (short_name && taken.insert(*short_name).second) {
      listed.push_back({name, std::move(*short_name)});
    } else {
      needing_alias.push_back(listed.size());
      listed.push_back({name, {}});
    }
  }
  const auto is_taken = [&taken](const std::string& candidate) {
    return taken.count(candidate) != 0;
  };
  for (std::size_t index : needing_alias) {
    listed[index].short_name = ShortAliasWhere(listed[index].name, is_taken);
    taken.insert(listed[index].short_name);
  }
  return listed;
}

}  // namespace dotveil::file_names

namespace dotveil {

std::string ShortAlias(std::string_view long_name, const std::vector<std::string>& taken) {
  return file_names::ShortAliasWhere(long_name, [&taken](const std::string& candidate) {
    return std::any_of(taken.begin(), taken.end(), [&candidate](const std::string& name) {
      return file_names::EqualIgnoringCase(name, candidate);
    });
  });
}

}  // namespace dotveil
