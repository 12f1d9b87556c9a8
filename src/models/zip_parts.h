// The parts of a 3MF package unpacked and checked before assimp reads it. assimp's unpacking
// ends the whole program on a part whose packed bytes are damaged (its checksum or its length
// does not match what the package states), so every part is unpacked here first, one at a time,
// and a damaged one is refused with a ModelError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace dotveil {

// The part whose central directory record starts at directory_record: its local header found
// inside the bytes before directory_start, its data stored or deflated, unpacking to exactly
// the size the record states, with the record's CRC-32. The unpacked bytes go to unpacked when
// it is given.
void CheckZipPart(std::span<const std::uint8_t> bytes, std::size_t directory_record,
                  std::size_t directory_start, std::vector<std::uint8_t>* unpacked = nullptr);

}  // namespace dotveil
