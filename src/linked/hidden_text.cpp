#include "linked/hidden_text.h"

#include <algorithm>
#include <cmath>

#include "device/glyphs.h"
#include "device/utf8.h"

namespace dotveil {

namespace {

constexpr int kGlyphWidthPx = 8;
constexpr int kGlyphHeightPx = 16;

bool GlyphPixel(const std::string& characters, int x, int y) {
  const auto character = static_cast<unsigned char>(characters[static_cast<std::size_t>(x / kGlyphWidthPx)]);
  const std::uint8_t row = kGlyphs8x16[character][static_cast<std::size_t>(y)];
  return (row >> (kGlyphWidthPx - 1 - x % kGlyphWidthPx) & 1) != 0;
}

}  // namespace

std::string HiddenTextCharacters(std::string_view utf8_text) {
  std::string characters = Utf8ToCp437(utf8_text);
  // Nothing to see in a text of spaces alone.
  if (characters.find_first_not_of(' ') == std::string::npos) return {};
  return characters;
}

DepthField HiddenTextDepth(const std::string& characters, const PictureSize& size,
                           int far_separation_px) {
  DepthField field(size.width_px, size.height_px);
  const int text_width = kGlyphWidthPx * static_cast<int>(characters.size());
  const double usable_width = std::max(1, size.width_px - far_separation_px);
  const double scale = std::min(kHiddenTextWidthShare * usable_width / text_width,
                                kHiddenTextHeightShare * size.height_px / kGlyphHeightPx);
  const double left = (size.width_px - scale * text_width) / 2.0;
  const double top = (size.height_px - scale * kGlyphHeightPx) / 2.0;
  for (int y = 0; y < size.height_px; ++y) {
    const int glyph_y = static_cast<int>(std::floor((y + 0.5 - top) / scale));
    if (glyph_y < 0 || glyph_y >= kGlyphHeightPx) continue;
    for (int x = 0; x < size.width_px; ++x) {
      const int text_x = static_cast<int>(std::floor((x + 0.5 - left) / scale));
      if (text_x < 0 || text_x >= text_width) continue;
      if (GlyphPixel(characters, text_x, glyph_y)) field.at(x, y) = kHiddenTextDepth;
    }
  }
  return field;
}

}  // namespace dotveil
