/*
 * Writes frames to a GIF through giflib as they arrive. For each frame, Write reduces the colours,
 * puts the delay and then the pixels of one rectangle; the first frame also puts the screen size
 * and loop extension, and covers the whole screen. The reduced frame is then kept in shown_,
 * against which the next one is compared. A failed giflib call becomes an AnimationError.
 */
#include "animation/gif_sink.h"

#include <gif_lib.h>

#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "animation/animation_error.h"
#include "animation/frame_timing.h"

namespace dotveil {

namespace {

constexpr int kGifClock = 100;  // a GIF's delays are in centiseconds
constexpr int kBitsPerPrimary = 8;
// The application extension that makes a GIF loop; 0 repeats for ever.
constexpr char kLoopApplication[] = "NETSCAPE2.0";
constexpr std::array<GifByteType, 3> kLoopForEver{1, 0, 0};

}  // namespace

GifSink::GifSink(std::filesystem::path write_to, int fps)
    : write_to_(std::move(write_to)), fps_(fps) {
  // At 50 frames a second each delay is exactly 2 centiseconds; at 51 the first would round down
  // to 1.
  if (fps_ > kGifMostFps)
    throw AnimationError("cannot write " + write_to_.string() + ": a GIF shows at most " +
                         std::to_string(kGifMostFps) + " frames a second");
  int error = 0;
  gif_ = EGifOpenFileName(write_to_.c_str(), false, &error);
  if (!gif_)
    throw AnimationError("cannot write " + write_to_.string() + ": " + GifErrorString(error));
}

GifSink::~GifSink() {
  // Reached with an open handle only when Close has not run; the error is dropped because a
  // destructor must not throw.
  if (gif_) EGifCloseFile(gif_, nullptr);
}

void GifSink::Check(int status) const {
  if (status != GIF_OK) {
    // GifErrorString returns null for a code it does not know, hence the fallback text.
    const char* reason = GifErrorString(gif_->Error);
    throw AnimationError("cannot write " + write_to_.string() + ": " +
                         (reason ? reason : "giflib failed"));
  }
}

void GifSink::Write(const RgbFrame& frame, int frame_number) {
  RgbFrame reduced = colours_.Reduce(frame);
  if (frame_number == 0) {
    Begin(reduced);
    PutDelay(frame_number);
    PutRect(reduced, PixelRect{0, 0, reduced.width_px, reduced.height_px});
  } else {
    // The delay goes out before the image, since a graphics control extension applies to the image
    // that follows it.
    PutDelay(frame_number);
    // Compares reduced frames, so pixels whose colours differ only before the reduction do not
    // enlarge the rectangle.
    PutRect(reduced, ChangedRect(shown_, reduced).value_or(PixelRect{0, 0, 1, 1}));
  }
  shown_ = std::move(reduced);
}

void GifSink::Begin(const RgbFrame& frame) {
  // Selects GIF89a, the version that has extension blocks; it must come before the screen
  // descriptor, which is written together with the version.
  EGifSetGifVersion(gif_, true);
  Check(EGifPutScreenDesc(gif_, frame.width_px, frame.height_px, kBitsPerPrimary, 0, nullptr));
  Check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE));
  // Less 1 to leave out the string's terminating zero: the block is 11 bytes.
  Check(EGifPutExtensionBlock(gif_, sizeof kLoopApplication - 1, kLoopApplication));
  Check(EGifPutExtensionBlock(gif_, kLoopForEver.size(), kLoopForEver.data()));
  Check(EGifPutExtensionTrailer(gif_));
}

void GifSink::PutDelay(int frame_number) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;  // each frame is drawn over the one before
  control.UserInputFlag = false;
  // At 30 frames a second the delays run 3, 3, 4.
  control.DelayTime = FrameDuration(frame_number, fps_, kGifClock);
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  std::array<GifByteType, 4> extension{};
  const std::size_t size = EGifGCBToExtension(&control, extension.data());
  Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(size), extension.data()));
}

void GifSink::PutRect(const RgbFrame& frame, const PixelRect& rect) {
  // The rectangle's own colour table, in the order the colours first appear.
  std::vector<GifColorType> colours;
  std::unordered_map<std::uint32_t, GifPixelType> index_of;
  std::vector<GifPixelType> indices;
  indices.reserve(static_cast<std::size_t>(rect.width_px) *
                  static_cast<std::size_t>(rect.height_px));
  for (int y = rect.top; y < rect.top + rect.height_px; ++y)
    for (int x = rect.left; x < rect.left + rect.width_px; ++x) {
      const Rgb8 pixel = frame.at(x, y);
      // Reduce leaves at most 256 colours, so the index fits a byte. With all 256 present the cast
      // wraps to 0, but nothing is inserted then and the stored index is used.
      const auto [found, inserted] =
          index_of.try_emplace(ColourKey(pixel), static_cast<GifPixelType>(colours.size()));
      if (inserted) colours.push_back(GifColorType{pixel.red, pixel.green, pixel.blue});
      indices.push_back(found->second);
    }
  // giflib wants a power of two: 5 colours need 3 bits and get a table of 8 entries.
  ColorMapObject* map =
      GifMakeMapObject(1 << GifBitSize(static_cast<int>(colours.size())), nullptr);
  if (!map) throw AnimationError("cannot write " + write_to_.string() + ": out of memory");
  for (std::size_t i = 0; i < colours.size(); ++i) map->Colors[i] = colours[i];
  const int described =
      EGifPutImageDesc(gif_, rect.left, rect.top, rect.width_px, rect.height_px, false, map);
  // Freed before the status is checked, so that a throw does not leak the map.
  GifFreeMapObject(map);
  Check(described);
  for (int row = 0; row < rect.height_px; ++row)
    Check(
        EGifPutLine(gif_, &indices[static_cast<std::size_t>(row * rect.width_px)], rect.width_px));
}

void GifSink::Close(int) {
  int error = 0;
  const int closed = EGifCloseFile(gif_, &error);
  // Cleared before the throw, so the destructor does not close the handle a second time.
  gif_ = nullptr;
  if (closed != GIF_OK)
    throw AnimationError("cannot write " + write_to_.string() + ": " + GifErrorString(error));
}

}  // namespace dotveil
