// A data set on disk: the descriptor NAME.RDS (five CRLF text lines) and the depth plane files
// NAME.d1 and NAME.d2 (memory images of 64000 bytes: rows 0..99 of a plane).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "depth/data_set.h"
#include "depth/depth_picture.h"
#include "device/device.h"

namespace dotveil {

inline constexpr std::size_t kPlaneFileDataBytes = 64000;

void WriteDataSetDescriptor(Device& device, std::string_view descriptor_name, const DataSet& set);
// Reads the five lines into `set`; a value the file does not have keeps the value it had.
void ReadDataSetDescriptor(Device& device, std::string_view descriptor_name, DataSet& set);
// The first line of a descriptor, its description ("" for an empty file).
std::string ReadDataSetDescription(Device& device, std::string_view descriptor_name);
void SaveDepthPlane(Device& device, std::string_view plane_name, const DepthPlane& plane);
DepthPlane LoadDepthPlane(Device& device, std::string_view plane_name);

}  // namespace dotveil
