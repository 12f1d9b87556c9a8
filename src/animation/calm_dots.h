// Calm dots: a row of an animation's frame coloured from the frame before, so that as few dots
// change as the new frame's links allow. The links of a row join its pixels into chains (each
// pixel points at the next pixel of its chain to its right, the rightmost at itself; see
// sirds/row_links.h), and every pixel of a chain must have one colour. Each chain takes the
// colour that most of its pixels had in the frame before; among colours as frequent, the one
// found nearest the chain's right end. A row whose depths did not change has the same chains,
// each of one colour before, so it keeps every dot; where the shape moves only the pixels of
// chains that joined pixels of differing colours change. Chains may share colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "animation/rgb_frame.h"

namespace dotveil {

// Scratch space kept from row to row, so that colouring a row allocates nothing.
struct CalmDotsScratch {
  std::vector<char> has_left;  // whether a pixel of the row points at this one
  std::vector<std::size_t> chain;
  std::vector<std::pair<std::uint32_t, std::size_t>> keys;  // colour, place in the chain
};

// partner: the row's links; previous_row: the row in the frame before; out_row: the row of the
// new frame. All three of the picture's width. A partner that does not lie to the right ends its
// chain, as the rightmost pixel's own place does.
template <class Pixel>
void ColourChainsCalmly(std::span<const int> partner, std::span<const Pixel> previous_row,
                        std::span<Pixel> out_row, CalmDotsScratch& scratch);

template <class Pixel>
void ColourChainsCalmly(std::span<const int> partner, std::span<const Pixel> previous_row,
                        std::span<Pixel> out_row) {
  CalmDotsScratch scratch;
  ColourChainsCalmly(partner, previous_row, out_row, scratch);
}

extern template void ColourChainsCalmly<std::uint8_t>(std::span<const int>,
                                                      std::span<const std::uint8_t>,
                                                      std::span<std::uint8_t>, CalmDotsScratch&);
extern template void ColourChainsCalmly<Rgb8>(std::span<const int>, std::span<const Rgb8>,
                                              std::span<Rgb8>, CalmDotsScratch&);

}  // namespace dotveil
