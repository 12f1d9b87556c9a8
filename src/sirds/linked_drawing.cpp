#include "sirds/linked_drawing.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "sirds/row_links.h"

namespace dotveil {

namespace {

// Below this many pixels per thread, starting a thread costs more than it saves.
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

int ThreadsWorthFor(std::size_t pixels) {
  const auto cores = static_cast<std::size_t>(std::max(1u, std::thread::hardware_concurrency()));
  return static_cast<int>(std::clamp<std::size_t>(pixels / kPixelsPerThread, 1, cores));
}

template <class Pixel>
void DrawLinkedStereogram(const DepthField& depth, const StereoGeometry& geometry,
                          const FreshRow<Pixel>& fresh, std::span<Pixel> out, int threads) {
  const int rows = depth.height_px();
  const int bands = std::clamp(threads, 1, std::max(1, rows));
  if (bands == 1) {
    DrawRows(depth, geometry, fresh, out, 0, rows);
    return;
  }
  std::vector<std::jthread> workers;
  for (int band = 0; band < bands; ++band) {
    const int first = rows * band / bands;
    const int end = rows * (band + 1) / bands;
    workers.emplace_back([&, first, end] { DrawRows(depth, geometry, fresh, out, first, end); });
  }
}

template void DrawLinkedStereogram<std::uint8_t>(const DepthField&, const StereoGeometry&,
                                                 const FreshRow<std::uint8_t>&,
                                                 std::span<std::uint8_t>, int);
template void DrawLinkedStereogram<Rgb8>(const DepthField&, const StereoGeometry&,
                                         const FreshRow<Rgb8>&, std::span<Rgb8>, int);

}  // namespace dotveil
