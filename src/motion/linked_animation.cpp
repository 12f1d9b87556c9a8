/*
 * Pulls one depth field at a time, renders it as a linked picture and hands it as an RGB frame to
 * a writer thread, which adds it to the output file. With calm dots, a FrameBefore carries the
 * colours from one render to the next.
 */
#include "motion/linked_animation.h"

#include "animation/animation_error.h"
#include "animation/calm_dots.h"
#include "animation/progress_bar.h"
#include "device/frame.h"
#include "motion/animation_file.h"
#include "motion/frame_writer.h"

namespace dotveil {

namespace {

// Each frame of fresh dots is drawn from its own seed, the seeds this far apart.
constexpr std::uint64_t kFreshSeedStep = 0x9E3779B97F4A7C15u;

template <class Pixel>
FrameBefore::Colouring<Pixel> CalmColouring() {
  return [](std::span<const int> same, std::span<const Pixel> before, std::span<Pixel> row) {
    // One scratch for each thread, since rows may be coloured on several at once; it is reused
    // from row to row.
    thread_local CalmDotsScratch scratch;
    ColourChainsCalmly<Pixel>(same, before, row, scratch);
  };
}

}  // namespace

RgbFrame FrameOfLinkedPicture(const LinkedPicture& picture) {
  RgbFrame frame(picture.width_px, picture.height_px);
  if (picture.true_colour) {
    frame.values = picture.true_colour->pixels;
    return frame;
  }
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const std::uint8_t index = picture.pixels[i];
    // An index beyond the palette takes a default Rgb6 instead of reading past the end.
    const Rgb6 levels = index < picture.palette.size() ? picture.palette[index] : Rgb6{};
    frame.values[i] = {WidenLevel(levels.red), WidenLevel(levels.green), WidenLevel(levels.blue)};
  }
  return frame;
}

int DrawLinkedAnimation(const DepthFrames& depths, const TextureFrames& textures,
                        const AnimationSettings& settings, const std::filesystem::path& output) {
  if (!settings.linked.size) throw std::invalid_argument("an animation's size is not set");
  const PictureSize size = *settings.linked.size;
  AnimationFile file(output, AnimationFormatFor(output), settings.sink);
  // Declared after file, so it is destroyed first: when a frame throws, the thread is joined
  // before the file it writes to goes away.
  FrameWriter writer([&file](const RgbFrame& frame) { file.Add(frame); });
  ProgressBar bar(
      stderr, settings.frames_expected,
      settings.progress_bar && settings.frames_expected > 0 && WantsProgressBar(stderr));
  FrameBefore before;
  const bool calm = !settings.fresh_dots && !textures;
  if (calm) {
    before.colour_numbers = CalmColouring<std::uint8_t>();
    before.true_colours = CalmColouring<Rgb8>();
  }
  LinkedSettings linked = settings.linked;
  int count = 0;
  for (std::optional<DepthField> field = depths(); field; field = depths()) {
    if (textures) linked.texture = textures(count);
    // Frame 0 keeps the caller's seed. The product is unsigned, so it wraps round instead of
    // overflowing.
    if (settings.fresh_dots) linked.seed = settings.linked.seed + kFreshSeedStep * count;
    const LinkedPicture picture =
        RenderLinkedPicture(*field, size, linked, settings.pattern, calm ? &before : nullptr);
    // Frees the depth field before Put, which may wait for the encoder.
    field.reset();
    writer.Put(FrameOfLinkedPicture(picture));
    bar.Update(++count);
  }
  if (count == 0) throw AnimationError("no frames to draw: the animation would be empty");
  // The writer comes first: it waits for the queued frames and rethrows a failure, so the file is
  // not finished while frames are lacking.
  writer.Finish();
  file.Finish();
  return count;
}

}  // namespace dotveil
