// A data set: a depth picture saved under a name, as its descriptor NAME.RDS and the plane files
// it names, and the rules for those names.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace dotveil {

inline constexpr std::size_t kMaxDescriptionLength = 35;

struct DataSet {
  std::string file_name;  // the descriptor, NAME.RDS
  std::string description;
  std::array<std::string, 4> plane_names;  // NAME.d1 .. NAME.d4
};

// The data set named after `base_name`: NAME.RDS and NAME.d1 .. NAME.d4, no description.
DataSet DeriveDataSetNames(std::string_view base_name);

// NAME from NAME.PCX or NAME.RDS: the file name without its last four characters.
std::string BaseNameOf(const std::string& file_name);

// A description longer than a data set may hold keeps its first letters.
void CutDescription(std::string& description);

}  // namespace dotveil
