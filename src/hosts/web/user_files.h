// The files a user adds to the page's working folder from their own disk (the file picker or a
// drop on the page): depth pictures, palette files and the three files of a data set. The name
// must be one the program itself accepts; a file of that name is replaced, as the program
// replaces files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace dotveil {

// True for a plain name (no folder part) ending in .PCX, .PAL, .RDS, .d1 or .d2 in any case.
bool IsAddableFileName(std::string_view name);

// Writes bytes as folder/name, whole or not at all. Returns "" when the file was added, else
// the reason, for the page to show.
std::string AddUserFile(const std::filesystem::path& folder, std::string_view name,
                        std::span<const std::uint8_t> bytes);

}  // namespace dotveil
