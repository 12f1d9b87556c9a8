#include "hosts/batch/linked_render_stream.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "hosts/batch/depth_field_input.h"
#include "hosts/batch/png_picture.h"
#include "hosts/common/frame_png.h"
#include "sirds/ready_rows.h"

namespace dotveil {

namespace {

// Thrown into the map's reading to stop it once the drawing has failed elsewhere.
struct ReadingStopped {};

// The map's samples as they are decoded, on a thread of its own: the layout first, then the rows,
// each marked ready in `decoded` once copied. A failure is kept, and fails `decoded`.
class MapReader {
 public:
  explicit MapReader(const std::filesystem::path& map) : thread_([this, map] { Read(map); }) {}
  ~MapReader() { Stop(); }

  // The map's layout (samples not held); throws the reading's failure when it came first.
  const PngPicture& Layout() {
    layout_known_.get_future().get();
    return layout_;
  }
  ReadyRows& decoded() { return *decoded_; }
  const std::uint8_t* Row(int y) const {
    return samples_.get() + static_cast<std::size_t>(y) * layout_.row_bytes;
  }
  // Waits for the reading to end; throws its failure, if any.
  void Finish() {
    if (thread_.joinable()) thread_.join();
    if (failure_) std::rethrow_exception(failure_);
  }
  // Stops the reading where it is and waits for it to end.
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Read(const std::filesystem::path& map) {
    bool layout_given = false;
    const PngRowReader reader{
        [&](const PngPicture& layout) {
          layout_ = layout;
          samples_ = std::make_unique_for_overwrite<std::uint8_t[]>(
              layout.row_bytes * static_cast<std::size_t>(layout.height_px));
          decoded_.emplace(layout.height_px);
          layout_given = true;
          layout_known_.set_value();
        },
        [&](int y, const std::uint8_t* samples) {
          if (stop_) throw ReadingStopped{};
          std::copy_n(samples, layout_.row_bytes,
                      samples_.get() + static_cast<std::size_t>(y) * layout_.row_bytes);
          decoded_->MarkReady(y, y + 1);
        }};
    try {
      ReadPngPictureRows(map, reader);
    } catch (const ReadingStopped&) {
      decoded_->Fail();
    } catch (...) {
      failure_ = std::current_exception();
      if (layout_given)
        decoded_->Fail();
      else
        layout_known_.set_exception(failure_);
    }
  }

  std::promise<void> layout_known_;
  PngPicture layout_;
  std::unique_ptr<std::uint8_t[]> samples_;
  std::optional<ReadyRows> decoded_;
  std::atomic<bool> stop_{false};
  std::exception_ptr failure_;
  std::thread thread_;  // last, so that it starts once the rest is made
};

}  // namespace

bool DrawnWhileRead(const LinkedSettings& settings) {
  return !settings.texture && settings.oversampling == 1 && !settings.size;
}

void DrawLinkedPngMapToFile(const std::filesystem::path& map, const LinkedSettings& settings,
                            const RenderSettings& pattern, const std::filesystem::path& output) {
  MapReader reader(map);
  const PngPicture& layout = reader.Layout();
  const PictureSize size{layout.width_px, layout.height_px};
  CheckLinkedPictureSize(size, settings);

  std::vector<Rgb6> palette = ChosenPatternPalette(pattern, settings.seed);
  const std::vector<std::uint8_t> band =
      settings.guides ? GuideBandColours(size.width_px, settings.geometry.FarSeparation())
                      : std::vector<std::uint8_t>();
  if (settings.guides) AddGuideColours(palette);
  // The band's rows first, then the picture's, drawn in place after them.
  const std::size_t pixels =
      static_cast<std::size_t>(size.width_px) * static_cast<std::size_t>(size.height_px);
  const std::size_t total = band.size() + pixels;
  const std::unique_ptr<std::uint8_t[]> picture =
      std::make_unique_for_overwrite<std::uint8_t[]>(total);
  std::copy(band.begin(), band.end(), picture.get());

  const FreshRow<std::uint8_t> fresh = FreshPatternRows(pattern, settings.seed, size, 1);
  const DepthRow depth = [&](int y, std::span<double> row) {
    DepthRowOfPng(layout, reader.Row(y), row);
  };
  DrawLinkedStereogram<std::uint8_t>(size.width_px, size.height_px, depth, settings.geometry, fresh,
                                     std::span(picture.get() + band.size(), pixels),
                                     ThreadsWorthFor(pixels), &reader.decoded());
  reader.Finish();
  const int band_rows = settings.guides ? kGuideBandHeightPx : 0;
  WriteFramePng(Frame{size.width_px, size.height_px + band_rows,
                      std::span<const std::uint8_t>(picture.get(), total), palette},
                output);
}

}  // namespace dotveil
