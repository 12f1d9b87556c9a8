// Unsigned integers of a file's bytes, in either byte order, for the checks made before assimp
// reads a file. The caller makes sure the bytes are there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace dotveil {

inline std::uint64_t ReadUnsigned(std::span<const std::uint8_t> bytes, std::size_t at, int size,
                                  bool big_endian = false) {
  std::uint64_t value = 0;
  for (int i = 0; i < size; ++i) {
    const std::size_t index = at + static_cast<std::size_t>(big_endian ? i : size - 1 - i);
    value = value << 8 | bytes[index];
  }
  return value;
}

// Whitespace as a text header counts it, the same in every locale.
inline bool IsAsciiSpace(std::uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

inline std::string Decimal(std::uint64_t value) { return std::to_string(value); }

}  // namespace dotveil
