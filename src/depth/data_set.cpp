/*
 * Derives a data set's file names from a base name and shortens overlong text, working on strings
 * alone.
 */
#include "depth/data_set.h"

namespace dotveil {

namespace {

constexpr const char* kDescriptorExtension = ".RDS";
constexpr std::array<const char*, 4> kPlaneExtensions = {".d1", ".d2", ".d3", ".d4"};
constexpr std::size_t kExtensionLength = 4;  // ".PCX", ".RDS"

std::string Joined(std::string_view base_name, const char* extension) {
  std::string name(base_name);
  name += extension;
  return name;
}

}  // namespace

DataSet DeriveDataSetNames(std::string_view base_name) {
  DataSet set;
  set.file_name = Joined(base_name, kDescriptorExtension);
  for (std::size_t k = 0; k < set.plane_names.size(); ++k)
    set.plane_names[k] = Joined(base_name, kPlaneExtensions[k]);
  return set;
}

std::string BaseNameOf(const std::string& file_name) {
  // The last four characters are dropped without looking at them: "A.RDS" gives "A", while a name
  // of four characters or fewer stays whole.
  return file_name.size() > kExtensionLength
             ? file_name.substr(0, file_name.size() - kExtensionLength)
             : file_name;
}

void CutDescription(std::string& description) {
  // The test matters because resize would pad a shorter description with null characters.
  if (description.size() > kMaxDescriptionLength) description.resize(kMaxDescriptionLength);
}

}  // namespace dotveil
