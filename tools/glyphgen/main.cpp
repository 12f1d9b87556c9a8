// dotveil-glyphgen FONT16 FONT8 OUT.cpp [MORE_FONT ...]: converts gzipped PSF1 console fonts
// (8 x 16 and 8 x 8) into the program's code page 437 glyph tables. Each code's glyph is found
// through the font's Unicode table, so the fonts' own glyph order does not matter; a character
// the main font of a size lacks is looked up in the further fonts of that size, in the order
// given, and then in the fonts of the other size: 8-row glyphs with their rows doubled for the
// 16-row table, 16-row glyphs with each pair of rows merged for the 8-row table. A missing
// character the program prints (printable ASCII, the box-drawing lines and the down arrow) is an
// error: it must show. Any other character missing from every font is reported and left blank.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "device/cp437.h"

namespace dotveil {
namespace {

constexpr std::uint8_t kPsf1Magic0 = 0x36;
constexpr std::uint8_t kPsf1Magic1 = 0x04;
constexpr std::uint8_t kPsf1Mode512 = 0x01;
constexpr std::uint8_t kPsf1ModeHasTable = 0x02;
constexpr std::uint8_t kPsf1ModeHasSequences = 0x04;
constexpr std::uint16_t kPsf1StartSequence = 0xFFFE;
constexpr std::uint16_t kPsf1EndOfGlyph = 0xFFFF;
constexpr int kGlyphWidth = 8;

struct Font {
  int glyph_height = 0;
  std::vector<std::uint8_t> bitmaps;      // glyph_count x glyph_height row bytes
  std::map<char32_t, int> glyph_of_code;  // single code points only
};

std::optional<std::vector<std::uint8_t>> ReadGzipFile(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> data;
  std::array<std::uint8_t, 16384> buffer{};
  for (;;) {
    const int got = gzread(file, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (got < 0) {
      gzclose(file);
      return std::nullopt;
    }
    if (got == 0) break;
    data.insert(data.end(), buffer.begin(), buffer.begin() + got);
  }
  gzclose(file);
  return data;
}

std::optional<Font> ParsePsf1(const std::vector<std::uint8_t>& data, std::string& error) {
  if (data.size() < 4 || data[0] != kPsf1Magic0 || data[1] != kPsf1Magic1) {
    error = "not a PSF1 font";
    return std::nullopt;
  }
  const std::uint8_t mode = data[2];
  Font font;
  font.glyph_height = data[3];
  const std::size_t glyph_count = (mode & kPsf1Mode512) ? 512 : 256;
  const std::size_t bitmap_bytes = glyph_count * static_cast<std::size_t>(font.glyph_height);
  if (font.glyph_height == 0 || data.size() < 4 + bitmap_bytes) {
    error = "truncated glyph data";
    return std::nullopt;
  }
  if (!(mode & (kPsf1ModeHasTable | kPsf1ModeHasSequences))) {
    error = "the font has no Unicode table";
    return std::nullopt;
  }
  font.bitmaps.assign(data.begin() + 4,
                      data.begin() + static_cast<std::ptrdiff_t>(4 + bitmap_bytes));

  std::size_t position = 4 + bitmap_bytes;
  for (std::size_t glyph = 0; glyph < glyph_count; ++glyph) {
    bool in_sequence = false;
    for (;;) {
      if (position + 2 > data.size()) {
        error = "truncated Unicode table";
        return std::nullopt;
      }
      const auto entry = static_cast<std::uint16_t>(data[position] | (data[position + 1] << 8));
      position += 2;
      if (entry == kPsf1EndOfGlyph) break;
      if (entry == kPsf1StartSequence) {
        in_sequence = true;  // combining sequences show no code page character
        continue;
      }
      if (!in_sequence) font.glyph_of_code.emplace(entry, static_cast<int>(glyph));
    }
  }
  return font;
}

// expected_height 0: either size.
std::optional<Font> LoadFont(const std::string& path, int expected_height) {
  const std::optional<std::vector<std::uint8_t>> data = ReadGzipFile(path);
  if (!data) {
    std::cerr << path << ": cannot read the file\n";
    return std::nullopt;
  }
  std::string error;
  std::optional<Font> font = ParsePsf1(*data, error);
  if (!font) {
    std::cerr << path << ": " << error << "\n";
    return std::nullopt;
  }
  const bool usable = expected_height ? font->glyph_height == expected_height
                                      : font->glyph_height == 16 || font->glyph_height == 8;
  if (!usable) {
    std::cerr << path << ": glyphs are " << font->glyph_height << " rows high, not "
              << (expected_height ? std::to_string(expected_height) : "16 or 8") << "\n";
    return std::nullopt;
  }
  return font;
}

// Unicode characters that fonts list in place of a code page character of the same shape.
const std::map<char32_t, std::vector<char32_t>>& Equivalents() {
  static const std::map<char32_t, std::vector<char32_t>> equivalents = {
      {0x25BA, {0x25B6}},          // black right-pointing pointer: triangle
      {0x25C4, {0x25C0}},          // black left-pointing pointer: triangle
      {0x2022, {0x25CF}},          // bullet: black circle
      {0x25A0, {0x25AA}},          // black square: small black square
      {0x00DF, {0x03B2}},          // sharp s: beta
      {0x00B5, {0x03BC}},          // micro sign: mu
      {0x03A9, {0x2126}},          // omega: ohm sign
      {0x03A3, {0x2211}},          // sigma: n-ary summation
      {0x03B4, {0x00F0}},          // delta: eth
      {0x03C6, {0x03D5, 0x00F8}},  // phi: phi symbol, o with stroke
      {0x03B5, {0x2208}},          // epsilon: element of
      {0x00A0, {0x0020}},          // no-break space: space
  };
  return equivalents;
}

// The characters the program prints: they must have glyphs.
bool IsRequired(std::size_t code) {
  static constexpr std::array<std::size_t, 11> kBoxAndArrow = {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9,
                                                               0xC3, 0xB4, 0xC2, 0xC1, 0x19};
  if (code >= 0x20 && code <= 0x7E) return true;
  for (std::size_t required : kBoxAndArrow)
    if (code == required) return true;
  return false;
}

// The glyph a font has for a character or one of its equivalents.
std::optional<int> FindGlyph(const Font& font, char32_t character) {
  if (const auto found = font.glyph_of_code.find(character); found != font.glyph_of_code.end())
    return found->second;
  if (const auto alternatives = Equivalents().find(character); alternatives != Equivalents().end())
    for (char32_t alternative : alternatives->second)
      if (const auto found = font.glyph_of_code.find(alternative);
          found != font.glyph_of_code.end())
        return found->second;
  return std::nullopt;
}

// The rows of a character's glyph from the first font (all of one size) that has it, made height
// rows high: an 8-row glyph for the 16-row table has each row doubled; a 16-row glyph for the
// 8-row table has each pair of rows merged, so that no line of the shape is lost.
std::optional<std::vector<std::uint8_t>> GlyphRows(const std::vector<const Font*>& fonts,
                                                   char32_t character, int height) {
  for (const Font* font : fonts) {
    const std::optional<int> glyph = FindGlyph(*font, character);
    if (!glyph) continue;
    const auto font_rows = static_cast<std::size_t>(font->glyph_height);
    const std::size_t first = static_cast<std::size_t>(*glyph) * font_rows;
    std::vector<std::uint8_t> rows;
    if (font->glyph_height <= height) {
      const auto repeat = static_cast<std::size_t>(height / font->glyph_height);
      for (std::size_t row = 0; row < font_rows; ++row)
        rows.insert(rows.end(), repeat, font->bitmaps[first + row]);
    } else {
      const auto merged = font_rows / static_cast<std::size_t>(height);
      rows.assign(static_cast<std::size_t>(height), 0);
      for (std::size_t row = 0; row < font_rows; ++row)
        rows[row / merged] |= font->bitmaps[first + row];
    }
    return rows;
  }
  return std::nullopt;
}

// The 256 code page glyphs of one size, row bytes code by code: from the fonts of that size, or
// else from the fonts of the other size, rows doubled or merged. False if a required character
// is missing.
bool CodePageGlyphs(const std::vector<const Font*>& fonts,
                    const std::vector<const Font*>& other_size, int height,
                    std::vector<std::uint8_t>& out) {
  out.clear();
  bool complete = true;
  for (std::size_t code = 0; code < 256; ++code) {
    const char32_t character = kCp437ToUnicode[code];
    std::optional<std::vector<std::uint8_t>> rows;
    if (code == 0 || code == ' ') rows.emplace(static_cast<std::size_t>(height), 0);  // blanks
    if (!rows) rows = GlyphRows(fonts, character, height);
    if (!rows) rows = GlyphRows(other_size, character, height);
    if (!rows) {
      std::fprintf(stderr, "dotveil-glyphgen: no %dx%d glyph for code 0x%02zX (U+%04X)%s\n",
                   kGlyphWidth, height, code, static_cast<unsigned>(character),
                   IsRequired(code) ? "" : ", left blank");
      if (IsRequired(code)) complete = false;
      rows.emplace(static_cast<std::size_t>(height), 0);
    }
    out.insert(out.end(), rows->begin(), rows->end());
  }
  return complete;
}

void WriteTable(std::ostream& out, const char* name, const std::vector<std::uint8_t>& glyphs,
                int height) {
  out << "const std::array<std::array<std::uint8_t, " << height << ">, 256> " << name << " = {{\n";
  char text[8];
  for (std::size_t code = 0; code < 256; ++code) {
    out << "    {{";
    for (int row = 0; row < height; ++row) {
      std::snprintf(
          text, sizeof text, "0x%02X",
          glyphs[code * static_cast<std::size_t>(height) + static_cast<std::size_t>(row)]);
      out << (row ? ", " : "") << text;
    }
    std::snprintf(text, sizeof text, "%02zX", code);
    out << "}},  // 0x" << text << "\n";
  }
  out << "}};\n";
}

int Run(int argc, char** argv) {
  const tools::ToolArguments arguments = tools::ReadToolArguments(
      argc, argv,
      {"dotveil-glyphgen", "FONT16 FONT8 OUT.cpp [MORE_FONT ...]",
       "Converts gzipped PSF1 console fonts of 8 x 16 and 8 x 8 pixels into Dotveil's code page\n"
       "437 glyph tables, written as the C++ source OUT.cpp. MORE_FONT fonts of either size are\n"
       "looked in, in the order given, for characters the first font of that size lacks.\n",
       3, std::nullopt},
      std::cout, std::cerr);
  if (arguments.exit_status) return *arguments.exit_status;
  const std::vector<std::string>& operands = arguments.operands;
  const std::string path16 = operands[0], path8 = operands[1], out_path = operands[2];
  std::vector<Font> fonts;
  fonts.reserve(operands.size());
  for (std::size_t i = 0; i < operands.size(); ++i) {
    if (i == 2) continue;
    std::optional<Font> font = LoadFont(operands[i], i == 1 ? 8 : i == 0 ? 16 : 0);
    if (!font) return 1;
    fonts.push_back(std::move(*font));
  }
  // The main font of each size first, then the further ones in the order given.
  std::vector<const Font*> fonts16, fonts8;
  for (const Font& font : fonts) (font.glyph_height == 16 ? fonts16 : fonts8).push_back(&font);
  std::vector<std::uint8_t> glyphs16, glyphs8;
  const bool complete16 = CodePageGlyphs(fonts16, fonts8, 16, glyphs16);
  const bool complete8 = CodePageGlyphs(fonts8, fonts16, 8, glyphs8);
  if (!complete16 || !complete8) return 1;

  std::ofstream out(out_path, std::ios::trunc);
  out << "// Generated by dotveil-glyphgen from " << path16 << " and " << path8
      << "; do not edit.\n"
      << "#include \"device/glyphs.h\"\n\nnamespace dotveil {\n\n";
  WriteTable(out, "kGlyphs8x16", glyphs16, 16);
  out << "\n";
  WriteTable(out, "kGlyphs8x8", glyphs8, 8);
  out << "\n}  // namespace dotveil\n";
  out.close();
  if (!out) {
    std::cerr << out_path << ": cannot write the file\n";
    std::remove(out_path.c_str());
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace dotveil

int main(int argc, char** argv) { return dotveil::Run(argc, argv); }
