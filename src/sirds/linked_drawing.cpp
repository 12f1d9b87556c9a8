#include "sirds/linked_drawing.h"

#include <vector>

#include "sirds/row_bands.h"
#include "sirds/row_links.h"

namespace dotveil {

namespace {

// Below this many pixels, starting threads costs more than it saves.
constexpr std::size_t kPixelsPerThread = 200'000;

template <class Pixel>
void DrawRows(const DepthField& depth, const StereoGeometry& geometry,
              const FreshRow<Pixel>& fresh, std::span<Pixel> out, int first_row, int end_row) {
  const auto width = static_cast<std::size_t>(depth.width_px());
  RowLinker linker(depth.width_px(), geometry);
  std::vector<Pixel> fresh_row(width);
  for (int y = first_row; y < end_row; ++y) {
    fresh(y, fresh_row);
    const std::span<const int> same = linker.Link(depth.row(y), y);
    ColourRow<Pixel>(same, fresh_row, out.subspan(static_cast<std::size_t>(y) * width, width));
  }
}

}  // namespace

unsigned ThreadsWorthFor(std::size_t pixels) {
  // 0 stands for every core the process may use.
  return pixels < kPixelsPerThread ? 1u : 0u;
}

template <class Pixel>
void DrawLinkedStereogram(const DepthField& depth, const StereoGeometry& geometry,
                          const FreshRow<Pixel>& fresh, std::span<Pixel> out, unsigned threads) {
  ForEachRowBand(
      depth.height_px(),
      [&](int first, int end) { DrawRows(depth, geometry, fresh, out, first, end); }, threads);
}

template void DrawLinkedStereogram<std::uint8_t>(const DepthField&, const StereoGeometry&,
                                                 const FreshRow<std::uint8_t>&,
                                                 std::span<std::uint8_t>, unsigned);
template void DrawLinkedStereogram<Rgb8>(const DepthField&, const StereoGeometry&,
                                         const FreshRow<Rgb8>&, std::span<Rgb8>, unsigned);

}  // namespace dotveil
