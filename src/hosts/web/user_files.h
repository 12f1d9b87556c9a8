// The files a user adds to the page's working folder from their own disk (the file picker or a
// drop on the page): depth pictures, palette files and the three files of a data set. The name
// must be one the program itself accepts; a file of that name is replaced, as the program
// replaces files. A PNG or JPEG depth picture is read by the project's own readers and saved as
// the PCX depth picture the program imports, of the same levels as dotveil-render's classic
// drawing takes from it, under the picture's name with .PCX.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace dotveil {

// True for a plain name (no folder part) ending in .PCX, .PAL, .RDS, .d1, .d2, .png, .jpg or
// .jpeg in any case.
bool IsAddableFileName(std::string_view name);

// The largest file of the kind the name ends in that the page takes, well above any file of that
// kind the program reads (it reads 128 KB at most of a PCX picture); 0 for a name not addable.
std::uintmax_t MostAddableBytes(std::string_view name);
// "" when a file of this name and size may be read and added, else the reason: a file larger
// than its kind's limit is refused before it is read.
std::string RefusalBeforeReading(std::string_view name, std::uintmax_t size);
// Each addable kind and its limit, "PCX 16777216,PAL 1048576,...", for the page, which refuses
// a larger file before it reads it.
std::string AddableLimitsTable();

// The name a file added as `name` is saved under: NAME.PCX for a depth picture NAME.png,
// NAME.jpg or NAME.jpeg, the name itself for the other kinds.
std::string SavedNameOf(std::string_view name);

// Writes bytes (a PNG or JPEG depth picture as its PCX) as folder/SavedNameOf(name), whole or not
// at all. Returns "" when the file was added, else the reason, for the page to show.
std::string AddUserFile(const std::filesystem::path& folder, std::string_view name,
                        std::span<const std::uint8_t> bytes);

}  // namespace dotveil
