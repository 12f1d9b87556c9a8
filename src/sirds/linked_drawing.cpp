#include "sirds/linked_drawing.h"

#include <algorithm>
#include <vector>

#include "sirds/row_bands.h"
#include "sirds/row_links.h"

namespace dotveil {

namespace {

// Below this many pixels, starting threads costs more than it saves.
constexpr std::size_t kPixelsPerThread = 200'000;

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
    ColourRow<Pixel>(same, fresh_row, out.subspan(static_cast<std::size_t>(y) * width, width));
  }
}

}  // namespace

unsigned ThreadsWorthFor(std::size_t pixels) {
  // 0 stands for every core the process may use.
  return pixels < kPixelsPerThread ? 1u : 0u;
}

template <class Pixel>
void DrawLinkedStereogram(int width_px, int height_px, const DepthRow& depth,
                          const StereoGeometry& geometry, const FreshRow<Pixel>& fresh,
                          std::span<Pixel> out, unsigned threads, ReadyRows* depths_ready) {
  ForEachRowBand(
      height_px,
      [&](int first, int end) {
        if (depths_ready && !depths_ready->WaitFor(end)) return;
        DrawRows(width_px, depth, geometry, fresh, out, first, end);
      },
      threads);
}

template <class Pixel>
void DrawLinkedStereogram(const DepthField& depth, const StereoGeometry& geometry,
                          const FreshRow<Pixel>& fresh, std::span<Pixel> out, unsigned threads) {
  const DepthRow rows = [&depth](int y, std::span<double> row) {
    const std::span<const double> field_row = depth.row(y);
    std::copy(field_row.begin(), field_row.end(), row.begin());
  };
  DrawLinkedStereogram<Pixel>(depth.width_px(), depth.height_px(), rows, geometry, fresh, out,
                              threads, nullptr);
}

template void DrawLinkedStereogram<std::uint8_t>(const DepthField&, const StereoGeometry&,
                                                 const FreshRow<std::uint8_t>&,
                                                 std::span<std::uint8_t>, unsigned);
template void DrawLinkedStereogram<Rgb8>(const DepthField&, const StereoGeometry&,
                                         const FreshRow<Rgb8>&, std::span<Rgb8>, unsigned);

template void DrawLinkedStereogram<std::uint8_t>(int, int, const DepthRow&, const StereoGeometry&,
                                                 const FreshRow<std::uint8_t>&,
                                                 std::span<std::uint8_t>, unsigned, ReadyRows*);

}  // namespace dotveil
