// The memory-image and block-image rules worked out independently of the program, from the
// raw bytes of a file: what a load into a store of a given size must give, and what a block
// image drawn from that store must do on the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "fuzz_entries.h"

namespace dotveil::fuzz {

inline constexpr std::size_t kImageHeaderBytes = 7;

// The header's data length N, or nullopt for a file shorter than the header.
std::optional<std::size_t> DataLength(Bytes file);

// The store after loading file into a store of store_bytes bytes that held before, or nullopt
// when the load must fail with error 54 (no header, fewer data bytes than N, or N more than
// the store holds).
std::optional<std::vector<std::uint8_t>> LoadedStore(Bytes file,
                                                     const std::vector<std::uint8_t>& before);

struct BlockPlacement {
  int x = 0;
  int y = 0;
  int bits_per_pixel = 1;  // 1 on the 16-colour screen, 8 on the 256-colour screen
  int screen_width = 640;
  int screen_height = 480;
};

// Whether the block image at byte start of store may be drawn at the placement (else error 5).
bool BlockFits(const std::vector<std::uint8_t>& store, std::size_t start,
               const BlockPlacement& place);
// Width and height in pixels of a block that fits.
int BlockWidth(const std::vector<std::uint8_t>& store, std::size_t start,
               const BlockPlacement& place);
int BlockHeight(const std::vector<std::uint8_t>& store, std::size_t start);
// The colour of pixel (column, row) of a block that fits.
int BlockPixel(const std::vector<std::uint8_t>& store, std::size_t start,
               const BlockPlacement& place, int column, int row);

}  // namespace dotveil::fuzz
