// Choosing one file of an extension from the folder's listing, in a framed text-screen list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <cstdint>

#include "depth/data_set.h"
#include "device/device.h"

namespace dotveil {

enum class ChooserVariant { PcxPicture, DataSet };

inline constexpr int kMaxChooserEntries = 18;

// The chosen NAME.EXT (also stored as the current data set's file name), or nullopt when
// nothing was listed (the message has been shown and a key waited for; `current` is unchanged).
// `end_of_file` is the program's end-of-file mark, which reading the listing clears.
std::optional<std::string> ChooseFile(Device& device, DataSet& current, std::int16_t& end_of_file,
                                      ChooserVariant variant);

// The steps of ChooseFile after the shell command, on their own. ReadListing reads the listing
// file kListingFileName: its entry lines, the first kMaxChooserEntries of them, or none when it
// ended without its summary line or named no file.
std::vector<std::string> ReadListing(Device& device, std::int16_t& end_of_file,
                                     ChooserVariant variant);
// NAME.EXT from one listing line ("PICTURE  PCX" gives PICTURE.PCX).
std::string ListedFileName(std::string_view listing_line, ChooserVariant variant);
// A blank, the file name, then blanks up to 14 characters.
std::string ListedDisplayName(std::string_view file_name);

}  // namespace dotveil
