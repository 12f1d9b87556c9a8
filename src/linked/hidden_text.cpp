/*
 * Text is turned into font characters, wrapped into the lines that allow the largest letters, and
 * drawn into a depth field by looking up one font pixel for each picture pixel. HiddenTextDepth
 * takes its lines from HiddenTextLines and works out the scale again by the same formula, so the
 * two must change together, or the wrapping is chosen for another scale than the one drawn.
 */
#include "linked/hidden_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "device/glyphs.h"
#include "device/utf8.h"

namespace dotveil {

namespace {

constexpr int kGlyphWidthPx = 8;
constexpr int kGlyphHeightPx = 16;

bool GlyphPixel(const std::string& characters, int x, int y) {
  // Made unsigned before it is an index, as characters above 127 may be negative in a plain char.
  const auto character =
      static_cast<unsigned char>(characters[static_cast<std::size_t>(x / kGlyphWidthPx)]);
  const std::uint8_t row = kGlyphs8x16[character][static_cast<std::size_t>(y)];
  // The highest bit is the leftmost pixel: x = 10 falls in the second character at its column 2,
  // which is bit 5.
  return (row >> (kGlyphWidthPx - 1 - x % kGlyphWidthPx) & 1) != 0;
}

}  // namespace

std::string HiddenTextCharacters(std::string_view utf8_text) {
  std::string characters = Utf8ToCp437(utf8_text);
  // Nothing to see in a text of spaces alone.
  if (characters.find_first_not_of(' ') == std::string::npos) return {};
  return characters;
}

std::vector<std::string> HiddenTextLines(const std::string& characters, const PictureSize& size,
                                         int far_separation_px) {
  std::vector<std::string> words;
  for (std::size_t start = 0; start < characters.size();) {
    const std::size_t end = std::min(characters.find(' ', start), characters.size());
    // Spaces side by side give an empty stretch, which is passed over, so no word is empty.
    if (end > start) words.push_back(characters.substr(start, end - start));
    start = end + 1;
  }
  // The words as one line, as a text of spaces alone is none.
  if (words.size() < 2) return {characters};
  // At least 1, so that a picture no wider than the separation still gives a scale above 0 and
  // some lines come out.
  const double usable_width = std::max(1, size.width_px - far_separation_px);
  std::vector<std::string> best;
  double best_scale = 0.0;
  // Each longest line allowed, from the longest word to the whole text, wrapped greedily.
  std::size_t longest_word = 0;
  for (const std::string& word : words) longest_word = std::max(longest_word, word.size());
  for (std::size_t most = longest_word; most <= characters.size(); ++most) {
    std::vector<std::string> lines{words.front()};
    for (std::size_t i = 1; i < words.size(); ++i) {
      // The 1 is the space that would join the word to the line.
      if (lines.back().size() + 1 + words[i].size() <= most)
        lines.back() += ' ' + words[i];
      else
        lines.push_back(words[i]);
    }
    std::size_t widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, line.size());
    // The tighter of the two limits decides. With 800 usable pixels and a height of 600, "HELLO
    // WORLD" on one line gets min(720 / 88, 360 / 16) = 8.2, on two lines min(720 / 40, 360 / 32)
    // = 11.25, so two lines win.
    const double scale = std::min(
        kHiddenTextWidthShare * usable_width / (kGlyphWidthPx * static_cast<double>(widest)),
        kHiddenTextHeightShare * size.height_px /
            (kGlyphHeightPx * static_cast<double>(lines.size())));
    // Fewer lines where the letters come out as large.
    if (scale > best_scale) {
      best_scale = scale;
      best = std::move(lines);
    }
  }
  return best;
}

DepthField HiddenTextDepth(const std::string& characters, const PictureSize& size,
                           int far_separation_px) {
  DepthField field(size.width_px, size.height_px);
  const std::vector<std::string> lines = HiddenTextLines(characters, size, far_separation_px);
  std::size_t widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, line.size());
  const int text_width = kGlyphWidthPx * static_cast<int>(widest);
  const int text_height = kGlyphHeightPx * static_cast<int>(lines.size());
  const double usable_width = std::max(1, size.width_px - far_separation_px);
  const double scale = std::min(kHiddenTextWidthShare * usable_width / text_width,
                                kHiddenTextHeightShare * size.height_px / text_height);
  const double top = (size.height_px - scale * text_height) / 2.0;
  for (int y = 0; y < size.height_px; ++y) {
    // The pixel's centre is taken back into font rows. Rounding down, not towards 0, keeps the
    // places just above the text negative; a plain cast would make them row 0 and thicken its top.
    const int text_y = static_cast<int>(std::floor((y + 0.5 - top) / scale));
    if (text_y < 0 || text_y >= text_height) continue;
    // Each line centred on its own.
    const std::string& line = lines[static_cast<std::size_t>(text_y / kGlyphHeightPx)];
    const int line_width = kGlyphWidthPx * static_cast<int>(line.size());
    const double left = (size.width_px - scale * line_width) / 2.0;
    for (int x = 0; x < size.width_px; ++x) {
      const int text_x = static_cast<int>(std::floor((x + 0.5 - left) / scale));
      // An empty line has a width of 0, so all its columns are passed over and the field keeps its
      // first depth.
      if (text_x < 0 || text_x >= line_width) continue;
      if (GlyphPixel(line, text_x, text_y % kGlyphHeightPx)) field.at(x, y) = kHiddenTextDepth;
    }
  }
  return field;
}

}  // namespace dotveil
