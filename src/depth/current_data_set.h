// Moving a data set's stored values between a DataSet and the current data set of AppState.
#pragma once

#include <cstddef>
#include <string>

#include "app/app_state.h"
#include "depth/data_set_files.h"

namespace dotveil {

inline DataSet ValuesOf(const CurrentDataSet& current) {
  DataSet set;
  set.description = current.description;
  for (std::size_t k = 0; k < set.plane_names.size(); ++k)
    set.plane_names[k] = current.plane_names[k];
  return set;
}

inline void StoreValues(const DataSet& set, CurrentDataSet& current) {
  current.description = set.description;
  for (std::size_t k = 0; k < set.plane_names.size(); ++k)
    current.plane_names[k] = set.plane_names[k];
}

inline void StoreNames(const DataSetNames& names, CurrentDataSet& current) {
  current.file_name = names.descriptor;
  for (std::size_t k = 0; k < names.planes.size(); ++k) current.plane_names[k] = names.planes[k];
}

// NAME from NAME.PCX or NAME.RDS: the file name without its last four characters.
inline std::string BaseNameOf(const std::string& file_name) {
  constexpr std::size_t kExtensionLength = 4;
  return file_name.size() > kExtensionLength
             ? file_name.substr(0, file_name.size() - kExtensionLength)
             : file_name;
}

// A description longer than a data set may hold keeps its first letters.
inline void CutDescription(std::string& description) {
  if (description.size() > kMaxDescriptionLength) description.resize(kMaxDescriptionLength);
}

}  // namespace dotveil
