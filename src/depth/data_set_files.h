// A data set on disk: the descriptor NAME.RDS (five CRLF text lines) and the depth plane files
// NAME.d1 and NAME.d2 (memory images of 64000 bytes: rows 0..99 of a plane).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "depth/data_set.h"
#include "device/device.h"

namespace dotveil {

inline constexpr int kPlaneColumns = 320;
inline constexpr int kPlaneRows = 101;  // row 100 is never stored
inline constexpr int kStoredPlaneRows = 100;
inline constexpr std::size_t kPlaneFileDataBytes = 64000;
// The depth picture the two planes come from: kPlaneColumns wide, with this many rows.
inline constexpr int kPictureRows = 200;
// Picture rows 0..99 are plane 1's rows 0..99; picture row 100 is stored in neither plane;
// picture rows 101..199 are plane 2's rows 0..98.
inline constexpr int kPictureMiddleRow = 100;
inline constexpr int kPlane2FirstPictureRow = 101;

// 320 columns x 101 rows of signed 16-bit depth values, column index fastest.
class DepthPlane {
 public:
  DepthPlane() : values_(static_cast<std::size_t>(kPlaneColumns) * kPlaneRows, 0) {}
  std::int16_t& at(int column, int row) {
    return values_[static_cast<std::size_t>(row) * kPlaneColumns + column];
  }
  std::int16_t at(int column, int row) const {
    return values_[static_cast<std::size_t>(row) * kPlaneColumns + column];
  }
  std::span<std::int16_t> words() { return values_; }
  std::span<const std::int16_t> words() const { return values_; }

 private:
  std::vector<std::int16_t> values_;
};

void WriteDataSetDescriptor(Device& device, std::string_view descriptor_name, const DataSet& set);
// Reads the five lines into `set`; a value the file does not have keeps the value it had.
void ReadDataSetDescriptor(Device& device, std::string_view descriptor_name, DataSet& set);
// The first line of a descriptor, its description ("" for an empty file).
std::string ReadDataSetDescription(Device& device, std::string_view descriptor_name);
void SaveDepthPlane(Device& device, std::string_view plane_name, const DepthPlane& plane);
DepthPlane LoadDepthPlane(Device& device, std::string_view plane_name);

}  // namespace dotveil
