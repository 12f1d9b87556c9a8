// Data set files: a data set's five-line descriptor and its two depth plane
// files. The descriptor is read line by line, so a description holding a comma comes back whole
// and the plane names after it stay in their places.
#include "depth/data_set_files.h"

#include <optional>

namespace dotveil {

namespace {

constexpr int kChannel = 1;

}  // namespace

void WriteDataSetDescriptor(Device& device, std::string_view descriptor_name, const DataSet& set) {
  device.OpenFile(kChannel, descriptor_name, FileMode::ForOutput);
  device.WriteLine(kChannel, set.description);
  for (const std::string& plane_name : set.plane_names) device.WriteLine(kChannel, plane_name);
  device.CloseFile(kChannel);
}

void ReadDataSetDescriptor(Device& device, std::string_view descriptor_name, DataSet& set) {
  device.OpenFile(kChannel, descriptor_name, FileMode::ForInput);
  // The values in file order; reading stops at the end of the file, and the values after it
  // keep what they held.
  std::array<std::string*, 5> values = {&set.description, &set.plane_names[0], &set.plane_names[1],
                                        &set.plane_names[2], &set.plane_names[3]};
  for (std::string* value : values) {
    std::optional<std::string> line = device.ReadLine(kChannel);
    if (!line) break;
    *value = std::move(*line);
  }
  device.CloseFile(kChannel);
}

std::string ReadDataSetDescription(Device& device, std::string_view descriptor_name) {
  device.OpenFile(kChannel, descriptor_name, FileMode::ForInput);
  std::optional<std::string> line = device.ReadLine(kChannel);
  device.CloseFile(kChannel);
  return line ? std::move(*line) : std::string();
}

void SaveDepthPlane(Device& device, std::string_view plane_name, const DepthPlane& plane) {
  device.SaveMemoryImage(plane_name, AsBytes(plane.words()), 0, kPlaneFileDataBytes);
}

DepthPlane LoadDepthPlane(Device& device, std::string_view plane_name) {
  DepthPlane plane;
  device.LoadMemoryImage(plane_name, AsBytes(plane.words()), 0);
  return plane;
}

}  // namespace dotveil
