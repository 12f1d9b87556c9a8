/*
 * Brings a frame down to colours a GIF can hold. Reduce first counts the frame's colours and
 * returns it unchanged if they fit; otherwise it maps each pixel through a palette built the first
 * time one is needed. The palette and the table of colours already matched live as long as the
 * object, so frames must pass through one object in order to share them.
 */
#include "animation/gif_colours.h"

#include <gif_lib.h>

#include <limits>
#include <unordered_set>

#include "animation/animation_error.h"

namespace dotveil {

namespace {

bool HasAtMost256Colours(const RgbFrame& frame) {
  std::unordered_set<std::uint32_t> seen;
  // No colour has this key, since ColourKey fills only the low 24 bits, so the first pixel is
  // never skipped.
  std::uint32_t last = std::numeric_limits<std::uint32_t>::max();
  for (const Rgb8 pixel : frame.values) {
    const std::uint32_t key = ColourKey(pixel);
    if (key == last) continue;  // runs of one colour are the common case
    last = key;
    seen.insert(key);
    // Stops at the 257th distinct colour, without reading the rest of the frame.
    if (seen.size() > static_cast<std::size_t>(kGifColours)) return false;
  }
  return true;
}

// At most 3 x 255 x 255 = 195075, well within an int; without the root the order of distances is
// the same.
int SquaredDistance(Rgb8 a, Rgb8 b) {
  const int red = a.red - b.red;
  const int green = a.green - b.green;
  const int blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

}  // namespace

RgbFrame GifColourReduction::Reduce(const RgbFrame& frame) {
  if (HasAtMost256Colours(frame)) return frame;
  // Built once and never changed afterwards, which keeps the answers remembered in nearest_ valid.
  if (palette_.empty()) BuildPalette(frame);
  RgbFrame reduced = frame;
  for (Rgb8& pixel : reduced.values) pixel = Nearest(pixel);
  return reduced;
}

void GifColourReduction::BuildPalette(const RgbFrame& frame) {
  const std::size_t count = frame.values.size();
  std::vector<GifByteType> red(count);
  std::vector<GifByteType> green(count);
  std::vector<GifByteType> blue(count);
  for (std::size_t i = 0; i < count; ++i) {
    red[i] = frame.values[i].red;
    green[i] = frame.values[i].green;
    blue[i] = frame.values[i].blue;
  }
  // giflib maps the frame as it builds the palette; only the palette is kept, each colour then
  // taking its nearest entry.
  std::vector<GifByteType> mapped(count);
  std::vector<GifColorType> colours(kGifColours);
  // Goes in as the most colours wanted and comes back as the number chosen, which may be fewer.
  int size = kGifColours;
  if (GifQuantizeBuffer(static_cast<unsigned>(frame.width_px),
                        static_cast<unsigned>(frame.height_px), &size, red.data(), green.data(),
                        blue.data(), mapped.data(), colours.data()) != GIF_OK)
    throw AnimationError("giflib could not choose the colours of a frame");
  for (int i = 0; i < size; ++i)
    palette_.push_back(Rgb8{colours[static_cast<std::size_t>(i)].Red,
                            colours[static_cast<std::size_t>(i)].Green,
                            colours[static_cast<std::size_t>(i)].Blue});
}

// Needs the palette to be built. Each colour is searched for once; later pixels of that colour
// take the remembered entry.
Rgb8 GifColourReduction::Nearest(Rgb8 colour) {
  const auto [found, inserted] = nearest_.try_emplace(ColourKey(colour));
  if (!inserted) return found->second;
  // Ties go to the first entry, so that the choice depends on nothing but the palette.
  Rgb8 best = palette_.front();
  int best_distance = SquaredDistance(colour, best);
  for (const Rgb8 entry : palette_) {
    const int distance = SquaredDistance(colour, entry);
    // Strictly less, so an entry at an equal distance does not displace an earlier one.
    if (distance < best_distance) {
      best = entry;
      best_distance = distance;
    }
  }
  found->second = best;
  return best;
}

}  // namespace dotveil
