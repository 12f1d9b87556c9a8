/*
 * Draws the picture one row at a time: a row's depths are turned into links between pixels, and
 * the links into colours written to that row's slice of out. The public overloads all end in
 * DrawBands, which splits the height into bands and hands each to the DrawRowsWith overload
 * matching the kind of colouring. Each band builds its own linker and row buffers, so bands on
 * different threads share only the inputs, the callbacks and out, where their rows do not overlap.
 * Within a row the order is fixed: depths, links, the colours they call for, then the finished
 * pixels.
 */
#include "sirds/linked_drawing.h"

#include <algorithm>
#include <vector>

#include "sirds/outward_colouring.h"
#include "sirds/row_bands.h"
#include "sirds/row_links.h"

namespace dotveil {

namespace {

// Below this many pixels, starting threads costs more than it saves.
constexpr std::size_t kPixelsPerThread = 200'000;

// Draws rows first_row up to but not including end_row. The buffers are made once per band and
// reused, so fresh_row still holds colours of earlier rows outside the free columns; that does no
// harm as long as only the free columns are read from it.
template <class Pixel>
void DrawRows(int width_px, const DepthRow& depth, const StereoGeometry& geometry,
              const FreshRow<Pixel>& fresh, std::span<Pixel> out, int first_row, int end_row) {
  const auto width = static_cast<std::size_t>(width_px);
  RowLinker linker(width_px, geometry);
  std::vector<double> depth_row(width);
  std::vector<Pixel> fresh_row(width);
  std::vector<int> free_columns;
  free_columns.reserve(width);
  for (int y = first_row; y < end_row; ++y) {
    depth(y, depth_row);
    const std::span<const int> same = linker.Link(depth_row, y);
    // Only the pixels linked to none on their right take fresh colours; most rows have few.
    free_columns.clear();
    for (std::size_t x = 0; x < width; ++x)
      if (same[x] == static_cast<int>(x)) free_columns.push_back(static_cast<int>(x));
    fresh(y, free_columns, fresh_row);
    // With same = {2, 3, 2, 3} the free columns are 2 and 3; given colours A and B there, pixels 0
    // and 1 copy them and the row becomes A B A B. The row number is widened before multiplying
    // because the offset into a very large picture can exceed an int.
    ColourRow<Pixel>(same, fresh_row, out.subspan(static_cast<std::size_t>(y) * width, width));
  }
}

// Works on whole groups of linked pixels rather than on single links to the right: each group gets
// one colour, taken at its anchor, and the anchors play the part that the free columns play in
// DrawRows.
template <class Pixel>
void DrawRowsOutward(int width_px, const DepthRow& depth, const StereoGeometry& geometry,
                     const OutwardColours<Pixel>& colours, std::span<Pixel> out, int first_row,
                     int end_row) {
  const auto width = static_cast<std::size_t>(width_px);
  RowLinker linker(width_px, geometry, colours.tileable);
  OutwardColouring colouring(width_px);
  std::vector<double> depth_row(width);
  std::vector<double> drawn_row(width);
  std::vector<Pixel> fresh_row(width);
  for (int y = first_row; y < end_row; ++y) {
    depth(y, depth_row);
    // Must come before the colours are asked for: the anchors and the texture columns handed on
    // below are those of the row last given here.
    colouring.FindAnchors(linker.LinkGroups(depth_row, y));
    if (colours.texture) {
      // The choice between two neighbours to continue from compares depths as the geometry draws
      // them, not as the field gives them, so the row is converted first.
      for (std::size_t x = 0; x < width; ++x) drawn_row[x] = geometry.DrawnDepth(depth_row[x]);
      colours.texture(y, colouring.anchors(), colouring.TextureColumns(drawn_row), fresh_row);
    } else {
      // Reached only without a texture, so fresh may be left empty when a texture is given, but
      // not when both are missing: calling an empty std::function throws.
      colours.fresh(y, colouring.anchors(), fresh_row);
    }
    colouring.Colour<Pixel>(fresh_row, out.subspan(static_cast<std::size_t>(y) * width, width));
  }
}

// Rows first to end drawn one way or the other.
template <class Pixel>
void DrawRowsWith(int width_px, const DepthRow& depth, const StereoGeometry& geometry,
                  const FreshRow<Pixel>& fresh, std::span<Pixel> out, int first, int end) {
  DrawRows(width_px, depth, geometry, fresh, out, first, end);
}
// The type of the colours picks the overload at compile time, so a new way of colouring needs an
// overload here and no branch in DrawBands.
template <class Pixel>
void DrawRowsWith(int width_px, const DepthRow& depth, const StereoGeometry& geometry,
                  const OutwardColours<Pixel>& colours, std::span<Pixel> out, int first, int end) {
  DrawRowsOutward(width_px, depth, geometry, colours, out, first, end);
}

// No fresh colours are prepared here: the callback gets the links and the output row itself, and
// has to fill every pixel of it.
template <class Pixel>
void DrawRowsWith(int width_px, const DepthRow& depth, const StereoGeometry& geometry,
                  const LinkColouring<Pixel>& colouring, std::span<Pixel> out, int first, int end) {
  const auto width = static_cast<std::size_t>(width_px);
  RowLinker linker(width_px, geometry);
  std::vector<double> depth_row(width);
  for (int y = first; y < end; ++y) {
    depth(y, depth_row);
    colouring.colour(y, linker.Link(depth_row, y),
                     out.subspan(static_cast<std::size_t>(y) * width, width));
  }
}

template <class Pixel, class Colours>
void DrawBands(int width_px, int height_px, const DepthRow& depth, const StereoGeometry& geometry,
               const Colours& colours, std::span<Pixel> out, unsigned threads,
               ReadyRows* depths_ready) {
  ForEachRowBand(
      height_px,
      [&](int first, int end) {
        // The end of a band is exclusive, so waiting for end rows covers its last row, end - 1. A
        // failed wait leaves this band untouched, while bands already drawn stay in out.
        if (depths_ready && !depths_ready->WaitFor(end)) return;
        DrawRowsWith<Pixel>(width_px, depth, geometry, colours, out, first, end);
      },
      threads);
}

// The returned function keeps a reference to the field, so the field has to outlive it. The row
// passed in must be at least as long as the field's rows, since the whole field row is copied.
DepthRow RowsOf(const DepthField& depth) {
  return [&depth](int y, std::span<double> row) {
    const std::span<const double> field_row = depth.row(y);
    std::copy(field_row.begin(), field_row.end(), row.begin());
  };
}

}  // namespace

// A picture of 400 x 400 (160,000 pixels) gets one thread, one of 640 x 480 (307,200) gets 0. The
// drawing functions do not call this themselves; they use the threads they are given.
unsigned ThreadsWorthFor(std::size_t pixels) {
  // 0 stands for every core the process may use.
  return pixels < kPixelsPerThread ? 1u : 0u;
}

template <class Pixel>
void DrawLinkedStereogram(int width_px, int height_px, const DepthRow& depth,
                          const StereoGeometry& geometry, const FreshRow<Pixel>& fresh,
                          std::span<Pixel> out, unsigned threads, ReadyRows* depths_ready) {
  DrawBands<Pixel>(width_px, height_px, depth, geometry, fresh, out, threads, depths_ready);
}

// A field already holds all its depths, so there is nothing to wait for and depths_ready is null.
template <class Pixel>
void DrawLinkedStereogram(const DepthField& depth, const StereoGeometry& geometry,
                          const FreshRow<Pixel>& fresh, std::span<Pixel> out, unsigned threads) {
  DrawBands<Pixel>(depth.width_px(), depth.height_px(), RowsOf(depth), geometry, fresh, out,
                   threads, nullptr);
}

template <class Pixel>
void DrawLinkedStereogram(int width_px, int height_px, const DepthRow& depth,
                          const StereoGeometry& geometry, const OutwardColours<Pixel>& colours,
                          std::span<Pixel> out, unsigned threads, ReadyRows* depths_ready) {
  DrawBands<Pixel>(width_px, height_px, depth, geometry, colours, out, threads, depths_ready);
}

template <class Pixel>
void DrawLinkedStereogram(const DepthField& depth, const StereoGeometry& geometry,
                          const OutwardColours<Pixel>& colours, std::span<Pixel> out,
                          unsigned threads) {
  DrawBands<Pixel>(depth.width_px(), depth.height_px(), RowsOf(depth), geometry, colours, out,
                   threads, nullptr);
}

template <class Pixel>
void DrawLinkedStereogram(const DepthField& depth, const StereoGeometry& geometry,
                          const LinkColouring<Pixel>& colouring, std::span<Pixel> out,
                          unsigned threads) {
  DrawBands<Pixel>(depth.width_px(), depth.height_px(), RowsOf(depth), geometry, colouring, out,
                   threads, nullptr);
}

// The template bodies are visible only here, so each combination of pixel type and colouring used
// elsewhere needs its line below and its extern twin in the header.
template void DrawLinkedStereogram<std::uint8_t>(const DepthField&, const StereoGeometry&,
                                                 const FreshRow<std::uint8_t>&,
                                                 std::span<std::uint8_t>, unsigned);
template void DrawLinkedStereogram<Rgb8>(const DepthField&, const StereoGeometry&,
                                         const FreshRow<Rgb8>&, std::span<Rgb8>, unsigned);

// Drawing from depths that come row by row is instantiated for colour numbers only; using it with
// Rgb8 from another source file would fail at link time.
template void DrawLinkedStereogram<std::uint8_t>(int, int, const DepthRow&, const StereoGeometry&,
                                                 const FreshRow<std::uint8_t>&,
                                                 std::span<std::uint8_t>, unsigned, ReadyRows*);

template void DrawLinkedStereogram<std::uint8_t>(const DepthField&, const StereoGeometry&,
                                                 const OutwardColours<std::uint8_t>&,
                                                 std::span<std::uint8_t>, unsigned);
template void DrawLinkedStereogram<Rgb8>(const DepthField&, const StereoGeometry&,
                                         const OutwardColours<Rgb8>&, std::span<Rgb8>, unsigned);
template void DrawLinkedStereogram<std::uint8_t>(int, int, const DepthRow&, const StereoGeometry&,
                                                 const OutwardColours<std::uint8_t>&,
                                                 std::span<std::uint8_t>, unsigned, ReadyRows*);
template void DrawLinkedStereogram<std::uint8_t>(const DepthField&, const StereoGeometry&,
                                                 const LinkColouring<std::uint8_t>&,
                                                 std::span<std::uint8_t>, unsigned);
template void DrawLinkedStereogram<Rgb8>(const DepthField&, const StereoGeometry&,
                                         const LinkColouring<Rgb8>&, std::span<Rgb8>, unsigned);

}  // namespace dotveil
