#include "inputs/map_drawn_while_read.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "inputs/depth_field_input.h"
#include "pictures/frame_png.h"
#include "pictures/png_picture.h"
#include "sirds/ready_rows.h"
#include "sirds/row_bands.h"

namespace dotveil {

namespace {

// The picture drawn on threads of its own while the map's rows come in: the band of guides first
// (when asked), then the stereogram's rows, each band drawn once its depths are decoded.
class DrawingWhileRead {
 public:
  DrawingWhileRead(const PngPicture& layout, const LinkedSettings& settings,
                   const RenderSettings& pattern)
      : layout_(layout),
        size_(CheckedSize(layout, settings)),
        settings_(settings),
        pattern_(pattern),
        // Left uninitialised, as every byte is written before it is read (the web page's C++
        // library has no std::make_unique_for_overwrite).
        samples_(new std::uint8_t[layout.row_bytes * static_cast<std::size_t>(layout.height_px)]),
        decoded_(layout.height_px) {
    palette_ = LinkedPatternPalette(pattern, settings.seed);
    const std::vector<std::uint8_t> band =
        settings.guides ? GuideBandColours(size_.width_px, settings.geometry.FarSeparation())
                        : std::vector<std::uint8_t>();
    if (settings.guides) AddGuideColours(palette_);
    band_rows_ = settings.guides ? kGuideBandHeightPx : 0;
    band_pixels_ = band.size();
    picture_.reset(new std::uint8_t[band_pixels_ + Pixels()]);
    std::copy(band.begin(), band.end(), picture_.get());
    thread_ = std::thread([this] { Draw(); });
  }
  // Stops waiting for rows that have not come, and waits for the drawing to end.
  ~DrawingWhileRead() {
    decoded_.Fail();
    if (thread_.joinable()) thread_.join();
  }

  // Row y of the map, as it is decoded.
  void TakeRow(int y, const std::uint8_t* samples) {
    std::copy_n(samples, layout_.row_bytes, Samples(y));
    decoded_.MarkReady(y, y + 1);
  }

  // Waits for the drawing and writes the picture, not yet on disk; throws the drawing's failure,
  // if any.
  PendingReplacement WriteTo(const std::filesystem::path& output) {
    thread_.join();
    if (failure_) std::rethrow_exception(failure_);
    return StartFramePng(
        Frame{size_.width_px, size_.height_px + band_rows_,
              std::span<const std::uint8_t>(picture_.get(), band_pixels_ + Pixels()), palette_},
        output, settings_.dpi);
  }

 private:
  // The picture's size, refused before any memory is taken for the map's samples.
  static PictureSize CheckedSize(const PngPicture& layout, const LinkedSettings& settings) {
    const PictureSize size{layout.width_px, layout.height_px};
    CheckLinkedPictureSize(size, settings);
    return size;
  }

  std::size_t Pixels() const {
    return static_cast<std::size_t>(size_.width_px) * static_cast<std::size_t>(size_.height_px);
  }
  std::uint8_t* Samples(int y) const {
    return samples_.get() + static_cast<std::size_t>(y) * layout_.row_bytes;
  }

  void Draw() {
    try {
      const FreshRow<std::uint8_t> fresh = FreshPatternRows(pattern_, settings_.seed, size_, 1);
      const PngDepthRows depth_rows(layout_);
      const DepthRow depth = [this, &depth_rows](int y, std::span<double> row) {
        depth_rows.Read(Samples(y), row);
      };
      // A large picture leaves one core to the decoding, which the drawing waits for.
      const unsigned threads =
          ThreadsWorthFor(Pixels()) == 1 ? 1u : std::max(1u, UsableCores() - 1);
      DrawLinkedStereogram<std::uint8_t>(size_.width_px, size_.height_px, depth, settings_.geometry,
                                         fresh, std::span(picture_.get() + band_pixels_, Pixels()),
                                         threads, &decoded_);
    } catch (...) {
      failure_ = std::current_exception();
    }
  }

  const PngPicture layout_;
  const PictureSize size_;
  const LinkedSettings& settings_;
  const RenderSettings& pattern_;
  const std::unique_ptr<std::uint8_t[]> samples_;
  ReadyRows decoded_;
  std::vector<Rgb6> palette_;
  int band_rows_ = 0;
  std::size_t band_pixels_ = 0;
  std::unique_ptr<std::uint8_t[]> picture_;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace

bool DrawnWhileRead(const LinkedSettings& settings) {
  return !settings.texture && settings.oversampling == 1 && !settings.size && !settings.tileable &&
         settings.magnification == 1;
}

PendingReplacement StartLinkedPngMapFile(const std::filesystem::path& map,
                                         const LinkedSettings& settings,
                                         const RenderSettings& pattern,
                                         const std::filesystem::path& output) {
  // The map is decoded on this thread, so that its rows, which the drawing waits for, come at
  // once; the drawing starts as soon as the map's size is known.
  std::optional<DrawingWhileRead> drawing;
  ReadPngPictureRows(
      map,
      PngRowReader{[&](const PngPicture& layout) { drawing.emplace(layout, settings, pattern); },
                   [&](int y, const std::uint8_t* samples) { drawing->TakeRow(y, samples); }});
  return drawing->WriteTo(output);
}

}  // namespace dotveil
