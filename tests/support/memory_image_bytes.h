// The bytes of a memory-image file as tests write them: identification, segment and offset,
// the announced data length, then the data (which may be shorter or longer than announced).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace dotveil::testing {

inline std::vector<std::uint8_t> MemoryImageBytes(std::uint16_t announced,
                                                  const std::vector<std::uint8_t>& data,
                                                  std::uint8_t identification = 0xFD,
                                                  std::uint16_t segment = 0,
                                                  std::uint16_t offset = 0) {
  std::vector<std::uint8_t> bytes(7 + data.size());
  bytes[0] = identification;
  bytes[1] = static_cast<std::uint8_t>(segment & 0xFF);
  bytes[2] = static_cast<std::uint8_t>(segment >> 8);
  bytes[3] = static_cast<std::uint8_t>(offset & 0xFF);
  bytes[4] = static_cast<std::uint8_t>(offset >> 8);
  bytes[5] = static_cast<std::uint8_t>(announced & 0xFF);
  bytes[6] = static_cast<std::uint8_t>(announced >> 8);
  std::copy(data.begin(), data.end(), bytes.begin() + 7);
  return bytes;
}

}  // namespace dotveil::testing
