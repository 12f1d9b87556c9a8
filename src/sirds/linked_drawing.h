// A linked stereogram drawn row by row: each row's links found from its depths, then coloured
// from the right with fresh colours where a pixel is free, or outward from the middle (see
// outward_colouring.h). Rows are independent, so a picture is split into bands of rows drawn on
// several threads; the result does not depend on the split.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "sirds/depth_field.h"
#include "sirds/ready_rows.h"
#include "sirds/stereo_geometry.h"

namespace dotveil {

struct Rgb8 {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

// Gives the free pixels of picture row y their fresh colours: row[x] for each x of free_columns,
// in increasing order, in a row of the picture's width; the rest of the row is not read. Called
// from several threads at once, for different rows.
template <class Pixel>
using FreshRow =
    std::function<void(int y, std::span<const int> free_columns, std::span<Pixel> row)>;

// Gives the groups of picture row y the colours of a texture: row[columns[i]] for each i, the
// texture's colour at texture column texture_columns[i] (any number: the texture repeats) of row
// y, columns in increasing order; the rest of the row is not read. Called from several threads
// at once, for different rows.
template <class Pixel>
using TextureRow =
    std::function<void(int y, std::span<const int> columns,
                       std::span<const std::int64_t> texture_columns, std::span<Pixel> row)>;

// How a picture coloured outward from the middle takes its colours: from fresh at each group's
// anchor, or, when texture is given, from the texture continued from the anchor's neighbour.
template <class Pixel>
struct OutwardColours {
  FreshRow<Pixel> fresh;
  TextureRow<Pixel> texture;
  // The row wraps round: links that run off one end come back at the other, so that the
  // picture placed beside itself joins without a seam (give it a geometry whose background
  // separation divides the width; see tileable_geometry.h).
  bool tileable = false;
};

// Colours picture row y from its links (same: each pixel's partner to its right, or itself)
// instead of from fresh colours: for a colouring that looks beyond the row, such as an
// animation's frame before. Called from several threads at once, for different rows.
template <class Pixel>
struct LinkColouring {
  std::function<void(int y, std::span<const int> same, std::span<Pixel> row)> colour;
};

// Fills a row (of the picture's width) with the depths of picture row y, 0 far to 1 near. Called
// from several threads at once, for different rows.
using DepthRow = std::function<void(int y, std::span<double> row)>;

// The threads a picture of this many pixels is worth: one for small pictures, 0 (every core the
// process may use) for large ones.
unsigned ThreadsWorthFor(std::size_t pixels);

// Draws the stereogram of the field into out (width x height pixels, row by row), on up to
// threads threads (0: every core the process may use; see row_bands.h).
template <class Pixel>
void DrawLinkedStereogram(const DepthField& depth, const StereoGeometry& geometry,
                          const FreshRow<Pixel>& fresh, std::span<Pixel> out, unsigned threads);

// The same for a picture width_px x height_px whose depths come row by row, each band of rows
// drawn once depths_ready has its rows (none: all are known). When depths_ready fails, the bands
// not yet drawn are left as they are.
template <class Pixel>
void DrawLinkedStereogram(int width_px, int height_px, const DepthRow& depth,
                          const StereoGeometry& geometry, const FreshRow<Pixel>& fresh,
                          std::span<Pixel> out, unsigned threads, ReadyRows* depths_ready);

// The same, each row's groups coloured outward from the middle.
template <class Pixel>
void DrawLinkedStereogram(const DepthField& depth, const StereoGeometry& geometry,
                          const OutwardColours<Pixel>& colours, std::span<Pixel> out,
                          unsigned threads);
template <class Pixel>
void DrawLinkedStereogram(int width_px, int height_px, const DepthRow& depth,
                          const StereoGeometry& geometry, const OutwardColours<Pixel>& colours,
                          std::span<Pixel> out, unsigned threads, ReadyRows* depths_ready);

// The same, each row coloured from its links by colouring.
template <class Pixel>
void DrawLinkedStereogram(const DepthField& depth, const StereoGeometry& geometry,
                          const LinkColouring<Pixel>& colouring, std::span<Pixel> out,
                          unsigned threads);

extern template void DrawLinkedStereogram<std::uint8_t>(const DepthField&, const StereoGeometry&,
                                                        const FreshRow<std::uint8_t>&,
                                                        std::span<std::uint8_t>, unsigned);
extern template void DrawLinkedStereogram<Rgb8>(const DepthField&, const StereoGeometry&,
                                                const FreshRow<Rgb8>&, std::span<Rgb8>, unsigned);
extern template void DrawLinkedStereogram<std::uint8_t>(int, int, const DepthRow&,
                                                        const StereoGeometry&,
                                                        const FreshRow<std::uint8_t>&,
                                                        std::span<std::uint8_t>, unsigned,
                                                        ReadyRows*);
extern template void DrawLinkedStereogram<std::uint8_t>(const DepthField&, const StereoGeometry&,
                                                        const OutwardColours<std::uint8_t>&,
                                                        std::span<std::uint8_t>, unsigned);
extern template void DrawLinkedStereogram<Rgb8>(const DepthField&, const StereoGeometry&,
                                                const OutwardColours<Rgb8>&, std::span<Rgb8>,
                                                unsigned);
extern template void DrawLinkedStereogram<std::uint8_t>(int, int, const DepthRow&,
                                                        const StereoGeometry&,
                                                        const OutwardColours<std::uint8_t>&,
                                                        std::span<std::uint8_t>, unsigned,
                                                        ReadyRows*);
extern template void DrawLinkedStereogram<std::uint8_t>(const DepthField&, const StereoGeometry&,
                                                        const LinkColouring<std::uint8_t>&,
                                                        std::span<std::uint8_t>, unsigned);
extern template void DrawLinkedStereogram<Rgb8>(const DepthField&, const StereoGeometry&,
                                                const LinkColouring<Rgb8>&, std::span<Rgb8>,
                                                unsigned);

}  // namespace dotveil
