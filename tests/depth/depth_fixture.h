// What the depth tests share: a device on a fresh folder driven by queued keys, the program's
// state with an error handler that marks the end of a text file as the program's does, and
// helpers to build PCX files and read the screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "depth/data_set_files.h"
#include "device/device.h"
#include "state/app_state.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace dotveil {

class DepthTest : public ::testing::Test {
 protected:
  DepthTest() : device_(host_, folder_.path()) {
    device_.SetErrorHandler([this](int number) {
      if (number == error_number::kInputPastEnd) state_.end_of_file = 1;
    });
  }

  // The characters of text row `row` from column `first` on, `count` of them.
  std::string RowText(int row, int first = 1, int count = 80) const {
    std::string text;
    for (int column = first; column < first + count; ++column)
      text += static_cast<char>(device_.screen().CellCharacter(row, column));
    return text;
  }

  int Pixel(int x, int y) const { return device_.screen().ReadPixel(x, y); }

  void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    folder_.Write(name, bytes);
  }
  void WriteFile(const std::string& name, const std::string& text) const {
    folder_.Write(name, text);
  }

  testing::TestHost host_;
  testing::TempFolder folder_;
  Device device_;
  AppState state_;
};

// A PCX file: a 128-byte header of zeros (the reader never looks at it) and the given bytes.
inline std::vector<std::uint8_t> PcxFile(const std::vector<std::uint8_t>& pixel_bytes) {
  // Sized once and copied into: GCC 12's optimiser reports a false over-read for an insert
  // after a 128-byte vector in a release build.
  std::vector<std::uint8_t> bytes(128 + pixel_bytes.size(), 0);
  std::copy(pixel_bytes.begin(), pixel_bytes.end(), bytes.begin() + 128);
  return bytes;
}

// The depth value at (column, row) of a plane file's bytes: data from byte 7 on, low byte first.
inline std::int16_t PlaneFileValue(const std::vector<std::uint8_t>& file, int column, int row) {
  const std::size_t offset = 7 + static_cast<std::size_t>(row * kPlaneColumns + column) * 2;
  return static_cast<std::int16_t>(file.at(offset) | (file.at(offset + 1) << 8));
}

}  // namespace dotveil
