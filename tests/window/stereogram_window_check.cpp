/*
 * Waits until the window shows the right stereogram or its bell file holds the right number of
 * tones. The stereogram's pixel map is worked out once, tried on the headless picture, and then
 * used on each capture of the window. The tone wait reads the whole bell file again on every
 * round, until the count fits, is exceeded, or time runs out.
 */
#include "stereogram_window_check.h"

#include <thread>

#include "bell_sound.h"
#include "stereogram_shape.h"
#include "window_picture.h"

namespace dotveil::testing {

namespace {

// Silence after a tone before it counts as finished.
constexpr double kSilenceAfterTone = 0.1;
// The bell's tone lasts 150 ms.
constexpr double kShortestTone = 0.1;
constexpr double kLongestTone = 0.2;

}  // namespace

::testing::AssertionResult WaitForStereogramLike(WindowSession& window, const StoredPng& expected,
                                                 RenderMode rendering) {
  if (expected.pixels.empty()) return ::testing::AssertionFailure() << "no headless stereogram";
  const std::vector<std::int32_t> drawn_from =
      DrawnFrom(window.folder().path(), "SPHERE", rendering);
  // The headless picture must fit the map first; otherwise a mismatch in the window would say
  // nothing about the window.
  if (::testing::AssertionResult headless = IsStereogramOver(expected.pixels, drawn_from);
      !headless)
    return ::testing::AssertionFailure() << "the headless stereogram: " << headless.message();
  return window.WaitForCapture([&](const RgbPicture& capture) -> ::testing::AssertionResult {
    // A capture holds RGB colours, but the shape check compares colour numbers, so the capture is
    // first brought back to the screen's size and palette.
    const std::optional<ScreenColours> colours =
        ScreenColoursFromWindow(capture, expected.width_px, expected.height_px, expected.palette);
    if (!colours)
      return ::testing::AssertionFailure()
             << "the window shows colours that the stereogram's palette does not hold";
    return IsStereogramOver(*colours, drawn_from);
  });
}

// Counts what is recorded at this moment, without waiting for a tone to finish.
std::size_t ToneCount(const WindowSession& window) {
  return ToneBursts(ReadFile(window.bell_file())).size();
}

::testing::AssertionResult WaitForTones(const WindowSession& window, std::size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + kScreenTimeout;
  std::vector<ToneBurst> tones;
  do {
    const std::string samples = ReadFile(window.bell_file());
    tones = ToneBursts(samples);
    // A tone still being recorded would measure too short, so the recording must run on past the
    // last one: a tone from 1.0 s lasting 0.15 s is accepted once more than 1.25 s are recorded. A
    // count of 0 has no last tone to look at and passes at once.
    if (tones.size() == count &&
        (count == 0 || RecordedSeconds(samples) >
                           tones.back().start_s + tones.back().length_s + kSilenceAfterTone)) {
      for (const ToneBurst& tone : tones)
        if (tone.length_s < kShortestTone || tone.length_s > kLongestTone)
          return ::testing::AssertionFailure()
                 << "a tone of " << tone.length_s << " s, not a short bell";
      return ::testing::AssertionSuccess();
    }
    // One tone too many ends the wait early, and the message below reports the count found.
    if (tones.size() > count) break;
    std::this_thread::sleep_for(20ms);
  } while (std::chrono::steady_clock::now() < deadline);
  return ::testing::AssertionFailure()
         << "the bell file holds " << tones.size() << " tones, not " << count;
}

}  // namespace dotveil::testing
